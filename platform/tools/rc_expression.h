// Integer expressions of .rc files and #if lines, with C precedence and the rc word NOT.
#pragma once

#include <functional>

#include "rc_token.h"

namespace rc {

class ExpressionReader {
public:
    // identifierValue gives the value of a name that no macro replaced (an error or 0).
    ExpressionReader(const Tokens& tokens, size_t& position,
                     std::function<long long(const Token&)> identifierValue);

    long long full();
    // One term of a '|' list, for styles: the operators below '|' only.
    long long term();
    bool startsExpression() const;

private:
    const Token& peek() const;
    const Token& next();
    bool accept(const char* punct);
    long long logicalOr();
    long long logicalAnd();
    long long bitOr();
    long long bitXor();
    long long bitAnd();
    long long equality();
    long long relational();
    long long shift();
    long long additive();
    long long multiplicative();
    long long unary();
    long long primary();

    const Tokens& tokens_;
    size_t& position_;
    std::function<long long(const Token&)> identifierValue_;
};

}  // namespace rc
