// Date text of the save record ("5 Mar 2000  9:7") and a time-span text ("1:02:05").
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class DateFormat {
public:
    // Local calendar time as the clock reports it.
    struct LocalTime {
        int year = 1970;
        int month = 1;  // 1 to 12
        int day = 1;    // 1 to 31
        int hour = 0;
        int minute = 0;
    };
    using Clock = std::function<LocalTime()>;

    // Day, month abbreviation, year, two blanks, hour and minute without leading zeros.
    static std::string getCurrentDate();
    static std::string format(const LocalTime& t);
    static std::string Time_Format(std::uint32_t MySeconds, int DisplayHours = 2, bool PadHours = false,
                                   bool DisplaySeconds = true, const std::string& HourDelimiter = ":",
                                   const std::string& MinuteDelimiter = ":");

    // Replaces the device clock, which reads the runtime's calendar time (tests fake it); empty
    // restores it. Answers the previous one.
    static Clock setClock(Clock clock);
};
