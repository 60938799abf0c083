// Date and time-span texts; the date comes from the runtime's calendar clock (replaceable).
#include "util/DateFormat.h"

#include <cmath>
#include <ctime>
#include <utility>

#include "runtime/Application.h"
#include "util/GameState.h"

namespace {
// The runtime's calendar time in the device's time zone, so two headless runs write the same
// dates; a program without a runtime (a tool) reads the system's.
DateFormat::LocalTime deviceTime() {
    auto* app = runtime::Application::current();
    std::time_t now = app ? static_cast<std::time_t>(std::floor(app->epochMilliseconds() / 1000.0)) : std::time(nullptr);
    std::tm tm{};
#ifdef _WIN32
    localtime_s(&tm, &now);
#else
    localtime_r(&now, &tm);
#endif
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min};
}
DateFormat::Clock& currentClock() {
    static DateFormat::Clock c;
    return c;
}
const GameState::Member joins{"DateFormat clock", [] { currentClock() = {}; }};
// Appending rather than prepending keeps g++ 12's -Wrestrict false alarm away.
std::string padded(bool pad, std::uint32_t v) {
    std::string t = pad && v < 10 ? "0" : "";
    return t += std::to_string(v);
}
std::string twoDigits(std::uint32_t v) { return padded(true, v); }
}  // namespace

DateFormat::Clock DateFormat::setClock(Clock c) {
    Clock old = std::move(currentClock());
    currentClock() = std::move(c);
    return old;
}

std::string DateFormat::format(const LocalTime& t) {
    static const char* const months[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const char* month = t.month >= 1 && t.month <= 12 ? months[t.month - 1] : "Jan";
    return std::to_string(t.day) + " " + month + " " + std::to_string(t.year) + "  " + std::to_string(t.hour) +
           ":" + std::to_string(t.minute);
}

std::string DateFormat::getCurrentDate() {
    auto& c = currentClock();
    return format(c ? c() : deviceTime());
}

std::string DateFormat::Time_Format(std::uint32_t MySeconds, int DisplayHours, bool PadHours, bool DisplaySeconds,
                                    const std::string& HourDelimiter, const std::string& MinuteDelimiter) {
    std::uint32_t h = DisplayHours == 0 ? 0 : MySeconds / 3600;
    std::uint32_t m = (MySeconds - h * 3600) / 60;
    std::uint32_t s = MySeconds - h * 3600 - m * 60;
    std::string hours;
    if (!(DisplayHours == 0 || (DisplayHours == 2 && h == 0)))
        hours = padded(PadHours, h);
    std::string seconds = DisplaySeconds ? twoDigits(s) : "";
    std::string text;
    if (!hours.empty()) text += hours + HourDelimiter;
    text += twoDigits(m);
    if (!seconds.empty()) text += MinuteDelimiter + seconds;
    return text;
}
