// Random multiples and distinct draws over a scripted source, angles, and the date and
// time-span texts.
#include <algorithm>
#include <set>

#include <ctime>

#include "GameTestEnv.h"
#include "backend/headless/HeadlessBackend.h"
#include "runtime/Application.h"
#include "math/Amath.h"

namespace {

// Random draws are tested by replacing the number source with a scripted list, which makes each
// result predictable; where the real source is used, only properties that hold for any draw are
// checked. The remaining tests need no fixture and compare tables of inputs with exact angles,
// dates and time spans. Source and clock are shared settings, and passing an empty function puts
// the default back.
class Draws : public GameModelTest {
protected:
    // The source answers these values in turn, then repeats the last.
    void script(std::vector<double> values) {
        // The lambda is mutable because it keeps its own position between calls. The list must not
        // be empty, since size() - 1 would then wrap around to a huge index.
        NumberUtilities::setSource([values, i = std::size_t(0)](NumberUtilities::Stream) mutable {
            double v = values[std::min(i, values.size() - 1)];
            ++i;
            return v;
        });
    }
};

TEST_F(Draws, RandomMultiplesCoverBothBounds) {
    // Both bounds can be drawn, in either order. From 2 to 5 there are four candidates, so
    // 0.999999 * 4 cuts to 3 and gives 2 + 3 = 5. From 0 to 10 by 5 there are three, so 0.5 * 3
    // cuts to 1 and gives 5.
    const struct {
        double u, min, max, interval, want;
    } cases[] = {{0, 2, 5, 1, 2},       {0.999999, 2, 5, 1, 5}, {0.999999, 5, 2, 1, 5}, {0.5, 3, 3, 1, 3},
                 {0.99, 3, 3, 1, 3},    {0.5, 0, 10, 5, 5},     {0.9, 0, 10, 5, 10},    {0.25, 0, 3, 1, 1},
                 {0.3, -2, 2, 1, -1}};
    for (auto& c : cases) {
        script({c.u});
        EXPECT_EQ(NumberUtilities::random(c.min, c.max, c.interval), c.want) << c.u << " " << c.min << " " << c.max;
    }
    EXPECT_EQ(NumberUtilities::floor(7.9), 7);
    // Rounds down and not towards zero, which matters for negative values.
    EXPECT_EQ(NumberUtilities::floor(-0.5), -1);
    EXPECT_EQ(NumberUtilities::floor(17, 5), 15);
    script({0.5});
    EXPECT_EQ(NumberUtilities::random2(4, 2), 3);
}

TEST_F(Draws, DistinctNumbersInDrawOrder) {
    // The upper bound 4 is left out. 0.99 of four picks 3, 0 picks 0 from {0, 1, 2}, 0.5 of two
    // picks 2 from {1, 2}, and 1 remains. The candidates keep their order after each pick.
    script({0.99, 0, 0.5, 0});
    EXPECT_EQ(NumberUtilities::getUniqueNumbersArray(0, 4, 4), (std::vector<int>{3, 0, 2, 1}));
    script({0});
    // The fraction of the lower bound is cut, so counting starts at 2.
    EXPECT_EQ(NumberUtilities::getUniqueNumbersArray(2.7, 5, 3), (std::vector<int>{2, 3, 4}));
    EXPECT_TRUE(NumberUtilities::getUniqueNumbersArray(0, 4, 0).empty());
    EXPECT_TRUE(NumberUtilities::getUniqueNumbersArray(0, 0, 2).empty());
}

TEST_F(Draws, AskedForMoreThanThereAreAnswersThemAll) {
    NumberUtilities::setSource({});
    for (int round = 0; round < 20; ++round) {
        auto v = NumberUtilities::getUniqueNumbersArray(0, 5, 9);
        ASSERT_EQ(v.size(), 5u);
        // The order is random here, so the numbers are sorted before they are compared.
        std::sort(v.begin(), v.end());
        EXPECT_EQ(v, (std::vector<int>{0, 1, 2, 3, 4}));
    }
    // Unlike the one-dimensional draw, both bounds count: 0 to 1 each way makes four cells.
    EXPECT_EQ(NumberUtilities::getUniqueNumbersArray2D(0, 1, 0, 1, 10).size(), 4u);
    script({1.0});  // a source at its very edge still picks a candidate
    EXPECT_EQ(NumberUtilities::getUniqueNumbersArray(0, 3, 3).size(), 3u);
}

TEST_F(Draws, DistinctCellsCoverTheBoardOnce) {
    NumberUtilities::setSource({});
    auto cells = NumberUtilities::getUniqueNumbersArray2D(0, 5, 0, 5, 36);
    ASSERT_EQ(cells.size(), 36u);
    std::set<std::pair<float, float>> seen;
    for (auto& c : cells) {
        EXPECT_GE(c.x, 0);
        EXPECT_LE(c.x, 5);
        EXPECT_GE(c.y, 0);
        EXPECT_LE(c.y, 5);
        seen.insert({c.x, c.y});
    }
    // A set drops duplicates, so 36 entries mean that no cell came twice.
    EXPECT_EQ(seen.size(), 36u);
    script({0});
    auto first = NumberUtilities::getUniqueNumbersArray2D(0, 5, 0, 5, 2);
    EXPECT_EQ(first[0], (gyrfal::Point{0, 0}));
    EXPECT_EQ(first[1], (gyrfal::Point{0, 1}));  // y runs inside x
}

TEST(Angles, AxisVectorsGiveExactRightAngles) {
    const struct {
        double x2, y2, degrees;
    } cases[] = {{71, 0, 0}, {0, 71, 90}, {-71, 0, 180}, {0, -71, 270}, {0, -1, 270}, {0, 0, 0}};
    // Compared exactly, without a tolerance. Upward vectors give 270 and not -90, and a vector of
    // no length gives 0.
    for (auto& c : cases) EXPECT_EQ(Amath::toDegrees(Amath::getAngle(0, 0, c.x2, c.y2)), c.degrees) << c.x2 << "," << c.y2;
    EXPECT_EQ(Amath::getAngle(0, 0, 0, -1), 3 * Amath::PI / 2);
    // With the last argument false the angle keeps its sign and is not moved into the range from 0
    // to a full turn.
    EXPECT_EQ(Amath::getAngle(0, 0, 0, -1, false), -Amath::PI / 2);
    EXPECT_EQ(Amath::getAngle(0, 0, -71, 0), Amath::PI);
    EXPECT_EQ(Amath::distance(0, 0, 3, 4), 5);
    EXPECT_EQ(Amath::distance(10, 10, 10, 81), 71);
    EXPECT_EQ(Amath::toRadians(180), Amath::PI);
    EXPECT_EQ(Amath::getAngleDeg(0, 0, 0, -5), 270);
    EXPECT_TRUE(Amath::equal(1, 1.000001));
    EXPECT_FALSE(Amath::equal(1, 1.1));
    auto m = NumberUtilities::getVectorMirror({1, 1}, {1, 0});
    EXPECT_EQ(m, (gyrfal::Point{1, -1}));
}

TEST(DateText, NoLeadingZerosAndTwoBlanks) {
    const struct {
        DateFormat::LocalTime t;
        const char* want;
    } cases[] = {{{2000, 3, 5, 9, 7}, "5 Mar 2000  9:7"},
                 {{2000, 4, 1, 0, 5}, "1 Apr 2000  0:5"},
                 {{2026, 12, 31, 23, 59}, "31 Dec 2026  23:59"}};
    for (auto& c : cases) EXPECT_EQ(DateFormat::format(c.t), c.want);
    DateFormat::setClock([] { return DateFormat::LocalTime{2001, 1, 2, 3, 4}; });
    EXPECT_EQ(DateFormat::getCurrentDate(), "2 Jan 2001  3:4");
    DateFormat::setClock({});
    // The real time is unknown to the test, so only the presence of a text can be checked.
    EXPECT_FALSE(DateFormat::getCurrentDate().empty());
}

TEST(DateText, SavedDatesFollowTheRuntimesCalendarClock) {
    std::tm start{};
    start.tm_year = 100;  // 5 Mar 2000 9:07, local time
    start.tm_mon = 2;
    start.tm_mday = 5;
    start.tm_hour = 9;
    start.tm_min = 7;
    // A negative value lets mktime work out daylight saving for that date itself.
    start.tm_isdst = -1;
    auto owned = std::make_unique<backend::HeadlessBackend>();
    // Taken before the backend moves into the application, which owns it from then on; the
    // reference holds as long as app lives.
    auto& backend = *owned;
    backend.setEpochMilliseconds(static_cast<double>(std::mktime(&start)) * 1000);
    runtime::Application app(std::move(owned), runtime::Application::Options{});
    EXPECT_EQ(DateFormat::getCurrentDate(), "5 Mar 2000  9:7");
    // Sixty seconds turn minute 7 into 8, so the date is read anew on each call.
    backend.advanceClock(60);
    EXPECT_EQ(DateFormat::getCurrentDate(), "5 Mar 2000  9:8");
}

TEST(TimeSpanText, HoursMinutesSeconds) {
    const struct {
        std::uint32_t s;
        int hours;
        bool pad, seconds;
        // With hours at 2 the hour part appears only when it is not zero, with 1 it appears even
        // at zero, and with 0 it is folded into the minutes: 3725 seconds are 62:05. Padding
        // affects the hours alone, and without seconds 59 gives "00:00", cut and not rounded.
        const char* want;
    } cases[] = {{3725, 2, false, true, "1:02:05"}, {125, 2, false, true, "02:05"},  {3725, 0, false, true, "62:05"},
                 {3725, 1, true, true, "01:02:05"}, {59, 1, true, false, "00:00"},  {0, 2, false, true, "00:00"},
                 {36000, 2, true, true, "10:00:00"}};
    for (auto& c : cases) EXPECT_EQ(DateFormat::Time_Format(c.s, c.hours, c.pad, c.seconds), c.want) << c.s;
    EXPECT_EQ(DateFormat::Time_Format(3725, 2, false, true, "h", "m"), "1h02m05");
}

}  // namespace
