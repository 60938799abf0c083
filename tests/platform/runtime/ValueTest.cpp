// The store's value tree keeps types, field order and deep copies.
#include <gtest/gtest.h>

#include "runtime/LocalStore.h"
#include "runtime/Value.h"

using runtime::List;
using runtime::Map;
using runtime::Record;
using runtime::Value;

// Checks that a copied Value shares nothing with its source and that numbers keep their kind, then
// that a store whose write is refused still holds what it last wrote.
TEST(Value, CopiesAreDeepAndTypesStay) {
    Record r;
    r.set("total_level", 3);
    r.set("coins", 12.5);
    r.set("dicScore", List{Value(1.0), Value(2.0)});
    r.set("spellLevels", Map{{"fire:random", Value(2)}});
    Value v(r);
    Value copy = v;
    copy.record()->find("dicScore")->list()->push_back(Value(3.0));
    EXPECT_EQ(v.record()->find("dicScore")->list()->size(), 2u);
    EXPECT_TRUE(v.record()->find("total_level")->isInteger());
    EXPECT_TRUE(v.record()->find("coins")->isReal());
    EXPECT_EQ(v.record()->fields().front().first, "total_level");
    EXPECT_FALSE(v == copy);
    // A real is never cut down to an integer, so 12.5 gives nothing; number() does accept an
    // integer and widens it.
    EXPECT_EQ(v.record()->find("coins")->integer(), std::nullopt);
    EXPECT_EQ(*v.record()->find("total_level")->number(), 3.0);
}

TEST(MemoryLocalStore, CountsWritesAndKeepsTheLastGoodCopyOnRefusal) {
    runtime::MemoryLocalStore store("t");
    store.data().set("a", 1);
    ASSERT_TRUE(store.flush());
    store.setRefuseWrites(true);
    store.data().set("a", 2);
    EXPECT_FALSE(store.flush());
    // The refused attempt is counted as well.
    EXPECT_EQ(store.writes(), 2);
    // The working data says 2 by now, but the stored copy changes only on a successful flush.
    EXPECT_EQ(*store.stored().find("a")->integer(), 1);
}
