#include "platform/speaker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quarvel {

namespace {

class Speaker : public ::testing::Test {
  protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset() {
        nosound();
        set_tone_output(nullptr);
        clear_recorded_tones();
    }
};

TEST_F(Speaker, HeadlessTonesAreRecordedWithTheirDelays) {
    sound(440);
    delay(100);
    nosound();
    sound(880);
    delay(30);
    delay(20);
    sound(220);     // a new tone ends the one sounding
    delay(600000);  // headless delays do not sleep
    nosound();
    nosound();  // nothing sounding: nothing recorded
    sound(0);   // silence
    nosound();
    EXPECT_EQ(recorded_tones(), (std::vector<Tone>{{440, 100}, {880, 50}, {220, 600000}}));
}

class LoggingOutput : public ToneOutput {
  public:
    void start_tone(unsigned frequency) override {
        log += "start " + std::to_string(frequency) + ";";
    }
    void stop_tone() override { log += "stop;"; }
    std::string log;
};

TEST_F(Speaker, ToneOutputFollowsTheSpeaker) {
    LoggingOutput output;
    sound(500);
    set_tone_output(&output);  // a tone already sounding carries on through it
    delay(5);
    sound(700);
    nosound();
    set_tone_output(nullptr);
    EXPECT_EQ(output.log, "start 500;stop;start 700;stop;");
    EXPECT_EQ(recorded_tones(), (std::vector<Tone>{{500, 5}, {700, 0}}));
}

}  // namespace

}  // namespace quarvel
