/*
 * Checks typing into a text field: a tap inside attaches it to the keyboard, typed text and
 * backspace then change its string, and Enter or a tap elsewhere detaches it. The fixture builds
 * one field and logs its events in order. The tests also check the placeholder, the length limit
 * and that keys used by the field do not reach other listeners.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/label/Label.h"
#include "engine/ui/TextField.h"
#include "support/UiTestStage.h"

namespace engine {
namespace {

using Ev = TextField::EventType;

// A 350x65 field centred at (320, 400), as the exchange dialog builds it.
class TextFieldTest : public test::UiTestStage {
  protected:
    void SetUp() override {
        UiTestStage::SetUp();
        field = TextField::create("请输入兑换码", "Arial", 40);
        field->setContentSize(Size(350, 65));
        field->setTextColor(Color4B(255, 255, 255, 255));
        field->setPlaceHolderColor(Color4B(200, 200, 200, 255));
        field->setPosition(320, 400);
        field->addEventListener([this](Ref*, Ev e) { events.push_back(e); });
        scene->addChild(field);
    }
    TextField* field = nullptr;
    std::vector<Ev> events;
};

TEST_F(TextFieldTest, ShowsThePlaceholderUntilSomethingIsTyped) {
    // One label draws both the placeholder and the typed text; the pointer is fetched once and
    // stays valid while the string and colour change.
    Label* label = field->getRenderer();
    EXPECT_EQ(label->getString(), "请输入兑换码");
    EXPECT_EQ(label->getTextColor(), Color4B(200, 200, 200, 255));
    EXPECT_FLOAT_EQ(field->getFontSize(), 40);

    tap({320, 400});
    typeText("WEEK5");
    EXPECT_EQ(field->getString(), "WEEK5");
    EXPECT_EQ(label->getString(), "WEEK5");
    EXPECT_EQ(label->getTextColor(), Color4B(255, 255, 255, 255));
    EXPECT_EQ(field->getContentSize(), Size(350, 65)) << "a sized field keeps its size";

    field->setString("");
    EXPECT_EQ(label->getString(), "请输入兑换码");
}

TEST_F(TextFieldTest, TypingNeedsATapInsideAndEndsWithEnterOrATapElsewhere) {
    typeText("lost");
    EXPECT_EQ(field->getString(), "") << "not attached yet";

    // The field covers x 145 to 495 and y 367.5 to 432.5, so a tap well off its centre attaches it
    // too.
    tap({200, 420});
    EXPECT_TRUE(field->isAttached());
    typeText("兑A");
    typeKey(KeyCode::Backspace);
    EXPECT_EQ(field->getString(), "兑") << "backspace removes one whole character";
    typeKey(KeyCode::Enter);
    EXPECT_FALSE(field->isAttached());
    typeText("x");

    tap({320, 400});
    typeText("B");
    tap({320, 100});  // elsewhere
    EXPECT_FALSE(field->isAttached());
    typeText("C");
    EXPECT_EQ(field->getString(), "兑B");
    // One typeText call gives one InsertText, even for two characters. The texts typed while
    // detached leave no event at all.
    EXPECT_EQ(events,
              (std::vector<Ev>{Ev::AttachWithIME, Ev::InsertText, Ev::DeleteBackward, Ev::DetachWithIME,
                               Ev::AttachWithIME, Ev::InsertText, Ev::DetachWithIME}));
}

TEST_F(TextFieldTest, BackspaceWhileTypingDoesNotReachTheScreenBehind) {
    int screenBackspaces = 0;
    auto* keys = EventListenerKeyboard::create();
    // Adds 1 for a released backspace and 0 for other keys.
    keys->onKeyReleased = [&](KeyCode k, Event*) { screenBackspaces += k == KeyCode::Backspace; };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);

    tap({320, 400});
    typeText("ab");
    typeKey(KeyCode::Backspace);
    EXPECT_EQ(field->getString(), "a");
    EXPECT_EQ(screenBackspaces, 0);

    // Once detached, the same key must pass the field by, leaving its string alone, and reach the
    // scene's listener.
    field->detachWithIME();
    typeKey(KeyCode::Backspace);
    EXPECT_EQ(field->getString(), "a");
    EXPECT_EQ(screenBackspaces, 1);
}

TEST_F(TextFieldTest, MaxLengthCountsCharactersAndNewlinesNeverEnter) {
    // The three Chinese characters take nine bytes in UTF-8, so a limit on bytes would let just
    // one of them in.
    field->setMaxLength(3);
    field->attachWithIME();
    typeText("兑换码XYZ");
    EXPECT_EQ(field->getString(), "兑换码");
    // Text set by code goes through the same newline filter as typed text.
    field->setString("a\nb");
    EXPECT_EQ(field->getString(), "ab");
}

}  // namespace
}  // namespace engine
