// The entry lists: append-only, read by index with the empty text past either end, and
// closed at 32,767 items.

#include "core/entry_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velquist {
namespace {

// Duplicates and the empty text are kept as items, each in its place, and each is counted.
TEST(EntryList, KeepsItemsInTheOrderTheyWereAppended) {
    EntryList list;
    const std::vector<std::string> items = {"song2.spc", "song1.spc", "", "song2.spc"};
    for (const auto& item : items) {
        EXPECT_TRUE(list.append(item));
    }
    EXPECT_EQ(list.items(), items);
    EXPECT_EQ(list.count(), items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(list.item(static_cast<long long>(i)), items[i]);
    }
}

TEST(EntryList, ReadsTheEmptyTextOutsideItsItems) {
    EntryList list;
    EXPECT_EQ(list.item(0), "");
    list.append("a.spc");
    list.append("b.spc");
    // Indexes below zero and from count() up all read empty, including 32767, which is past the
    // last index even a full list has.
    for (const long long index : {2LL, 3LL, 32767LL, -1LL, -32768LL}) {
        EXPECT_EQ(list.item(index), "") << "index " << index;
    }
}

// Setting currentText neither adds an item nor changes one.
TEST(EntryList, CurrentTextIsApartFromTheItems) {
    EntryList list;
    list.append("a.spc");
    list.currentText = "typed by the user";
    EXPECT_EQ(list.item(0), "a.spc");
    EXPECT_EQ(list.count(), 1u);
}

// An Open that fails part way drops what it appended; later items append as before.
TEST(EntryList, DroppingItemsLeavesTheListAsItWas) {
    EntryList list;
    list.append("a.spc");
    list.append("bb.spc");
    list.append("ccc.spc");
    // Dropping from an index at or past count() (5 of 3) changes nothing; dropping from 1 keeps
    // only the first item, and the next append comes straight after it.
    list.dropItemsFrom(5);
    EXPECT_EQ(list.count(), 3u);
    list.dropItemsFrom(1);
    EXPECT_EQ(list.items(), std::vector<std::string>{"a.spc"});
    EXPECT_EQ(list.item(1), "");
    list.append("d.spc");
    EXPECT_EQ(list.items(), (std::vector<std::string>{"a.spc", "d.spc"}));
    list.dropItemsFrom(0);
    EXPECT_EQ(list.count(), 0u);
    EXPECT_EQ(list.item(0), "");
}

// Each append up to kCapacity must succeed (ASSERT stops at the first failure); the refused one
// after it must leave the count and both ends unchanged.
TEST(EntryList, HoldsAtMost32767ItemsAndLosesNoneWhenFull) {
    EntryList list;
    for (std::size_t i = 0; i < EntryList::kCapacity; ++i) {
        ASSERT_TRUE(list.append(std::to_string(i))) << "item " << i;
    }
    EXPECT_EQ(EntryList::kCapacity, 32767u);
    EXPECT_TRUE(list.full());

    EXPECT_FALSE(list.append("one too many"));
    EXPECT_EQ(list.count(), EntryList::kCapacity);
    EXPECT_EQ(list.item(0), "0");
    EXPECT_EQ(list.item(32766), "32766");
    EXPECT_EQ(list.item(32767), "");
}

} // namespace
} // namespace velquist
