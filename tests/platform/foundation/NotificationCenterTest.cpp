/*
 * Checks which observers a post reaches, in what order, and what happens when observers come and
 * go. Observers are registered under an owner with addObserver or held by a handle from observe; a
 * post then calls the matching ones in order of registration. The callbacks record their calls in
 * a list, which shows both who ran and when.
 */
#include "platform/foundation/NotificationCenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorn {

namespace {

// Only the addresses of the two senders matter, not their values. The fixture itself serves as the
// owner of most observers.
struct NotificationCenterFixture : ::testing::Test {
    NotificationCenter center;
    std::vector<std::string> calls;
    int senderA = 0, senderB = 0;
};

}  // namespace

TEST_F(NotificationCenterFixture, FiltersByNameAndSenderAndCarriesUserInfo) {
    center.addObserver(this, "Changed", nullptr, [&](const Notification& n) {
        // A missing entry gives a null pointer, which the second post uses to produce the dash.
        const std::string* old = n.info<std::string>("OldName");
        calls.push_back("any:" + (old ? *old : std::string("-")));
    });
    center.addObserver(this, "Changed", &senderA, [&](const Notification&) { calls.push_back("fromA"); });
    center.addObserver(this, "", nullptr, [&](const Notification& n) { calls.push_back("all:" + n.name); });

    // This post comes from senderB, so the observer bound to senderA stays silent until the next
    // one.
    center.post("Changed", &senderB, {{"OldName", std::string("a.vorn")}, {"Count", 3}});
    center.post("Changed", &senderA);
    center.post("Other", nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"any:a.vorn", "all:Changed", "any:-", "fromA", "all:Changed",
                                               "all:Other"}));
}

TEST_F(NotificationCenterFixture, UserInfoOfAnotherTypeReadsAsAbsent) {
    center.addObserver(this, "N", nullptr, [&](const Notification& n) {
        // The stored int is not converted: asking for another type looks the same as asking for a
        // missing key.
        EXPECT_EQ(n.info<std::string>("Count"), nullptr);
        ASSERT_NE(n.info<int>("Count"), nullptr);
        EXPECT_EQ(*n.info<int>("Count"), 3);
        EXPECT_EQ(n.info<int>("Missing"), nullptr);
        calls.push_back("seen");
    });
    center.post("N", nullptr, {{"Count", 3}});
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(NotificationCenterFixture, RemovingByOwnerAndByHandle) {
    // Serves only as a second owner address, to show that removing one owner leaves the other's
    // observers alone.
    int other = 0;
    center.addObserver(this, "N", nullptr, [&](const Notification&) { calls.push_back("mine"); });
    center.addObserver(this, "M", nullptr, [&](const Notification&) { calls.push_back("mineM"); });
    center.addObserver(&other, "N", nullptr, [&](const Notification&) { calls.push_back("other"); });
    {
        NotificationObserver handle = center.observe("N", nullptr, [&](const Notification&) { calls.push_back("scoped"); });
        // The registration moves along with the handle, so only the new one ends it, at the close
        // of this block.
        NotificationObserver moved = std::move(handle);
        EXPECT_FALSE(handle.active());
        EXPECT_TRUE(moved.active());
        center.post("N");
    }
    // Takes away this owner's observer of one name only; the post of M then reaches nobody, and
    // the later call removes the rest.
    center.removeObserver(this, "M");
    center.post("M");
    center.removeObserver(this);
    center.post("N");
    EXPECT_EQ(calls, (std::vector<std::string>{"mine", "other", "scoped", "other"}));
}

TEST_F(NotificationCenterFixture, ObserversChangingDuringAPost) {
    // Both handles are declared ahead of the callbacks because these refer to them and reset them
    // during the post.
    NotificationObserver self, later;
    self = center.observe("N", nullptr, [&](const Notification&) {
        calls.push_back("self");
        self.reset();  // removes the observer that is running now
    });
    center.addObserver(this, "N", nullptr, [&](const Notification&) {
        calls.push_back("remover");
        // An observer removed before its turn is skipped in the running post, and one added during
        // it has to wait for the next.
        later.reset();
        center.addObserver(this, "N", nullptr, [&](const Notification&) { calls.push_back("added"); });
    });
    later = center.observe("N", nullptr, [&](const Notification&) { calls.push_back("later"); });

    center.post("N");
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "remover"}));
    calls.clear();
    // Removes both the remover and the observer it added; the two handles are already reset, so
    // only the new observer can answer.
    center.removeObserver(this);
    center.addObserver(this, "N", nullptr, [&](const Notification&) { calls.push_back("second"); });
    center.post("N");
    EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
}

TEST_F(NotificationCenterFixture, PostingFromInsideACallback) {
    center.addObserver(this, "Outer", nullptr, [&](const Notification&) {
        calls.push_back("outer");
        // Delivery of the outer post is still under way here, so the center must allow a post
        // within a post.
        center.post("Inner");
    });
    center.addObserver(this, "Inner", nullptr, [&](const Notification&) { calls.push_back("inner"); });
    center.post("Outer");
    EXPECT_EQ(calls, (std::vector<std::string>{"outer", "inner"}));
}

TEST(NotificationCenter, HandleMayOutliveItsCenter) {
    NotificationObserver handle;
    {
        NotificationCenter center;
        handle = center.observe("N", nullptr, [](const Notification&) {});
        EXPECT_TRUE(handle.active());
    }
    // The handle notices that its center is gone, and resetting it must not reach for the
    // destroyed object.
    EXPECT_FALSE(handle.active());
    handle.reset();
}

TEST(NotificationCenter, DefaultCenterIsOneObject) {
    EXPECT_EQ(&NotificationCenter::defaultCenter(), &NotificationCenter::defaultCenter());
}

}  // namespace vorn
