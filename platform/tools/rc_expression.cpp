/*
 * Computes integer expressions straight from a token list, without building a tree. Each
 * precedence level has a method that reads its operands through the next tighter level, down to
 * unary and primary, and a bracket leads back up to full. Loops make the binary operators group
 * from the left. Faults are thrown as Error with the place of a token.
 */
#include "rc_expression.h"

#include "rc_error.h"

namespace rc {

ExpressionReader::ExpressionReader(const Tokens& tokens, size_t& position,
                                   std::function<long long(const Token&)> identifierValue)
    : tokens_(tokens), position_(position), identifierValue_(std::move(identifierValue))
{
}

const Token& ExpressionReader::peek() const
{
    // Past the end this keeps giving the last token, so callers need no bounds check. The list
    // must hold at least one token.
    return tokens_[position_ < tokens_.size() ? position_ : tokens_.size() - 1];
}

const Token& ExpressionReader::next()
{
    const Token& token = peek();
    // Stops on the last token: with three tokens the position goes 0, 1, 2 and stays at 2.
    if (position_ < tokens_.size() - 1)
        ++position_;
    return token;
}

bool ExpressionReader::accept(const char* punct)
{
    if (!peek().is(punct))
        return false;
    next();
    return true;
}

// Looks without consuming. The word NOT passes as an identifier.
bool ExpressionReader::startsExpression() const
{
    const Token& token = peek();
    return token.kind == Token::Number || token.kind == Token::Identifier || token.is("(") ||
           token.is("-") || token.is("~") || token.is("!") || token.is("+");
}

long long ExpressionReader::full()
{
    return logicalOr();
}

// Enters below the | level, leaving that operator to the caller: on "1 | 2" it returns 1 and stops
// at the |, where full returns 3.
long long ExpressionReader::term()
{
    return bitXor();
}

long long ExpressionReader::logicalOr()
{
    long long value = logicalAnd();
    while (accept("||")) {
        // Read into a variable first, because calling logicalAnd inside the || would skip it when
        // value is already true and leave its tokens unread.
        long long right = logicalAnd();
        value = value || right;
    }
    return value;
}

long long ExpressionReader::logicalAnd()
{
    long long value = bitOr();
    while (accept("&&")) {
        long long right = bitOr();
        value = value && right;
    }
    return value;
}

long long ExpressionReader::bitOr()
{
    long long value = bitXor();
    while (accept("|"))
        value |= bitXor();
    return value;
}

long long ExpressionReader::bitXor()
{
    long long value = bitAnd();
    while (accept("^"))
        value ^= bitAnd();
    return value;
}

long long ExpressionReader::bitAnd()
{
    long long value = equality();
    while (accept("&"))
        value &= equality();
    return value;
}

long long ExpressionReader::equality()
{
    long long value = relational();
    for (;;) {
        if (accept("=="))
            value = value == relational();
        else if (accept("!="))
            value = value != relational();
        else
            return value;
    }
}

// A comparison yields 0 or 1, which feeds the next: 5 > 3 > 2 becomes 1 > 2, so 0.
long long ExpressionReader::relational()
{
    long long value = shift();
    for (;;) {
        if (accept("<"))
            value = value < shift();
        else if (accept(">"))
            value = value > shift();
        else if (accept("<="))
            value = value <= shift();
        else if (accept(">="))
            value = value >= shift();
        else
            return value;
    }
}

long long ExpressionReader::shift()
{
    long long value = additive();
    for (;;) {
        // The mask keeps the count within 0 to 63, as a 64-bit shift by more is undefined: 1 << 65
        // shifts by 1 and gives 2.
        if (accept("<<"))
            value <<= (additive() & 63);
        else if (accept(">>"))
            value >>= (additive() & 63);
        else
            return value;
    }
}

// 10 - 3 - 2 goes 7, then 5.
long long ExpressionReader::additive()
{
    long long value = multiplicative();
    for (;;) {
        if (accept("+"))
            value += multiplicative();
        else if (accept("-"))
            value -= multiplicative();
        else
            return value;
    }
}

long long ExpressionReader::multiplicative()
{
    long long value = unary();
    for (;;) {
        // Kept from before accept moves on: it tells / from % and places a division by zero at the
        // operator.
        const Token& token = peek();
        if (accept("*")) {
            value *= unary();
        } else if (accept("/") || accept("%")) {
            bool divide = token.text == "/";
            long long right = unary();
            if (right == 0)
                throw Error(token.file, token.line, "division by zero");
            value = divide ? value / right : value % right;
        } else {
            return value;
        }
    }
}

// Prefixes nest from the right: -~1 takes ~1 as -2, then gives 2.
long long ExpressionReader::unary()
{
    if (accept("-"))
        return -unary();
    if (accept("+"))
        return unary();
    if (accept("~"))
        return ~unary();
    if (accept("!"))
        return !unary();
    // Must come before primary, which would hand NOT to identifierValue_ as a symbol. NOT works
    // like ~.
    if (peek().kind == Token::Identifier && peek().text == "NOT") {
        next();
        return ~unary();
    }
    return primary();
}

long long ExpressionReader::primary()
{
    const Token& token = next();
    if (token.kind == Token::Number)
        return token.value;
    if (token.is("(")) {
        // Calls full rather than term, so "(1 | 2)" gives 3 even when reading began in term.
        long long value = full();
        if (!accept(")"))
            throw Error(peek().file, peek().line, "expected ')'");
        return value;
    }
    if (token.kind == Token::Identifier)
        return identifierValue_(token);
    // A token without text leaves out the "found" part.
    throw Error(token.file, token.line,
                "expected a number" +
                    (token.text.empty() ? std::string() : ", found '" + token.text + "'"));
}

}  // namespace rc
