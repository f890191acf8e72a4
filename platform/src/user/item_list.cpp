/*
 * Keeps the rows of a list in one vector, where a row's position is its index. Adding picks a
 * place, sorted or at the end, and then shares the insertion path with positioned inserts;
 * insertion and removal both shift the single selection so that it stays on its row. The flags for
 * multiple selection live in the rows and move with them, independent of the single selection. An
 * index out of range is answered with LB_ERR.
 */
#include "item_list.h"

#include <strings.h>

namespace headless {

int ItemList::add(const std::string& text)
{
    int at = count();
    if (sorted_) {
        at = 0;
        // Equal texts are passed over, so a new one lands behind them: adding "b" to a, B, c gives
        // 2.
        while (at < count() && strcasecmp(items_[at].text.c_str(), text.c_str()) <= 0)
            ++at;
    }
    return insert(at, text);
}

int ItemList::insert(int index, const std::string& text)
{
    if (index == -1)
        index = count();
    if (index < 0 || index > count())
        return LB_ERR;
    items_.insert(items_.begin() + index, Item{text, 0, false});
    // A selection of -1 stays put, since index is at least 0 here.
    if (selection_ >= index)
        ++selection_;
    return index;
}

int ItemList::remove(WPARAM index)
{
    if (!valid(index))
        return LB_ERR;
    int at = static_cast<int>(index);
    items_.erase(items_.begin() + at);
    if (selection_ == at)
        selection_ = -1;
    else if (selection_ > at)
        --selection_;
    return count();
}

void ItemList::clear()
{
    items_.clear();
    selection_ = -1;
}

LRESULT ItemList::setData(WPARAM index, LPARAM data)
{
    if (!valid(index))
        return LB_ERR;
    items_[index].data = data;
    return LB_OKAY;
}

int ItemList::find(int start, const char* text, bool exact) const
{
    if (!text || items_.empty())
        return LB_ERR;
    size_t length = std::char_traits<char>::length(text);
    // The row at start is tried last. With 3 items and start 2, first is 3, which the modulo turns
    // into 0.
    int first = start < 0 || start >= count() ? 0 : start + 1;
    for (int step = 0; step < count(); ++step) {
        int at = (first + step) % count();
        const std::string& candidate = items_[at].text;
        bool matches = exact ? strcasecmp(candidate.c_str(), text) == 0
                             : strncasecmp(candidate.c_str(), text, length) == 0;
        if (matches)
            return at;
    }
    return LB_ERR;
}

LRESULT ItemList::select(WPARAM index)
{
    if (!valid(index)) {
        selection_ = -1;
        return LB_ERR;
    }
    selection_ = static_cast<int>(index);
    return selection_;
}

LRESULT ItemList::setSelected(int index, bool selected)
{
    if (index == -1) {
        for (auto& item : items_)
            item.selected = selected;
        return LB_OKAY;
    }
    if (!valid(index))
        return LB_ERR;
    items_[index].selected = selected;
    return LB_OKAY;
}

std::vector<int> ItemList::selectedItems() const
{
    std::vector<int> indexes;
    for (int i = 0; i < count(); ++i)
        if (items_[i].selected)
            indexes.push_back(i);
    return indexes;
}

}  // namespace headless
