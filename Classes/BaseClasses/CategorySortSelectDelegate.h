#pragma once

#include <string>

// Where a CategorySortSelect reads and writes the current category and sort of a list, and the
// names its bar shows.
class CategorySortSelectDelegate {
public:
    virtual ~CategorySortSelectDelegate() = default;
    virtual int getSelectedCategory() { return 0; }
    virtual int getSelectedSort() { return 0; }
    virtual std::string getSelectedCategoryName() { return ""; }
    virtual std::string getSelectedSortName() { return ""; }
    virtual void setSelectedCategory(int category) { (void)category; }
    virtual void setSelectedSort(int sort) { (void)sort; }
};
