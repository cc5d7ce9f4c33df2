#include <gtest/gtest.h>

#include <memory>

#include "APLib/LiveInstance.h"

namespace {

struct Panel : LiveInstance<Panel> {
    void open() { becomeCurrent(); }
    void hide() { releaseCurrent(); }
    bool reachable() const { return isCurrent(); }
};

TEST(LiveInstance, OldObjectGoingAwayKeepsTheNewerOne) {
    auto first = std::make_unique<Panel>();
    EXPECT_EQ(Panel::current(), nullptr);  // nothing until it is set up
    first->open();
    EXPECT_EQ(Panel::current(), first.get());

    // A rebuilt screen takes over before the old one is released.
    auto second = std::make_unique<Panel>();
    second->open();
    EXPECT_FALSE(first->reachable());
    first.reset();
    EXPECT_EQ(Panel::current(), second.get());

    // Letting go early (a closing animation) leaves nothing reachable, and is harmless twice.
    second->hide();
    second->hide();
    EXPECT_EQ(Panel::current(), nullptr);
    auto third = std::make_unique<Panel>();
    third->open();
    second.reset();
    EXPECT_EQ(Panel::current(), third.get());
    third.reset();
    EXPECT_EQ(Panel::current(), nullptr);
}

}  // namespace
