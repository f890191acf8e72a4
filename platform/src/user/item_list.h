// The items of a list box or of a combo box's list: texts with item data, kept sorted when the
// control says so (without case, as the real controls compare), with a single selection or,
// for multiple-selection list boxes, a flag per item.
#pragma once

#include <string>
#include <vector>

#include "windows.h"

namespace headless {

class ItemList {
public:
    explicit ItemList(bool sorted = false) : sorted_(sorted) {}
    void setSorted(bool sorted) { sorted_ = sorted; }

    int count() const { return static_cast<int>(items_.size()); }
    bool valid(WPARAM index) const
    {
        return static_cast<int>(index) >= 0 && static_cast<int>(index) < count();
    }
    // Adds in order (or at the end); the result is the item's index.
    int add(const std::string& text);
    // Inserts at index (-1: at the end), unsorted; LB_ERR when index is past the end.
    int insert(int index, const std::string& text);
    // Removes the item; the result is the count left, or LB_ERR.
    int remove(WPARAM index);
    void clear();

    const std::string& text(WPARAM index) const { return items_[index].text; }
    LRESULT data(WPARAM index) const { return valid(index) ? items_[index].data : LB_ERR; }
    LRESULT setData(WPARAM index, LPARAM data);
    // The first item after start (-1: from the top), wrapping round, whose text begins with (or,
    // exact, equals) the given text without case; LB_ERR when none does.
    int find(int start, const char* text, bool exact) const;

    int selection() const { return selection_; }
    // Selects one item, or none (-1 or an index out of range, which answer LB_ERR).
    LRESULT select(WPARAM index);
    bool selected(int index) const { return valid(index) && items_[index].selected; }
    LRESULT setSelected(int index, bool selected);
    std::vector<int> selectedItems() const;

private:
    struct Item {
        std::string text;
        LPARAM data = 0;
        bool selected = false;
    };
    bool sorted_;
    std::vector<Item> items_;
    int selection_ = -1;
};

}  // namespace headless
