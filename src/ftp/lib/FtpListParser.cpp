/*
 * Turns one line of an FTP directory listing into an FtpListEntry. ParseFtpListLine strips the
 * line break, then sends lines starting with a digit to the DOS reader and all others to the Unix
 * reader. Both readers split the line into blank-separated tokens but take the name from the raw
 * line after the last field they read, so names with inner spaces survive. Dates become fractional
 * days counted from 30 December 1899 through daysFromCivil and FtpDateToDays, and Unix lines that
 * show a time instead of a year take their year from the caller's today.
 */
#include "ftp/lib/FtpListParser.h"

#include <cctype>
#include <cstring>
#include <vector>

namespace {

struct Token {
    std::string_view text;
    size_t start;
};

// Stops after maxTokens tokens; each token keeps its offset in the line so a caller can cut the
// rest of the line from just after it.
std::vector<Token> split(std::string_view line, size_t maxTokens)
{
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < line.size() && tokens.size() < maxTokens) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        tokens.push_back({line.substr(start, i - start), start});
    }
    return tokens;
}

bool allDigits(std::string_view s)
{
    // toNumber does no checks of its own, so every token is passed through this first.
    if (s.empty() || s.size() > 19) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

int64_t toNumber(std::string_view s)
{
    int64_t n = 0;
    for (char c : s) n = n * 10 + (c - '0');
    return n;
}

// Returns 1 to 12 for a three-letter English month abbreviation in any case ("JAN", "Jan"), 0
// otherwise.
int monthOf(std::string_view s)
{
    static const char* const Names[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                        "jul", "aug", "sep", "oct", "nov", "dec"};
    if (s.size() != 3) return 0;
    for (int m = 0; m < 12; ++m) {
        bool same = true;
        for (int k = 0; k < 3; ++k)
            if (std::tolower(static_cast<unsigned char>(s[k])) != Names[m][k]) same = false;
        if (same) return m + 1;
    }
    return 0;
}

// Days from 1 January 1970 in the Gregorian calendar; counting years from March puts leap day
// last. Trace of 1970-01-01: y becomes 1969, era 4, yoe 369, doy 306, doe 135080, and 4*146097 +
// 135080 - 719468 = 0.
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

bool acceptableName(std::string_view name)
{
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// "drwxr-xr-x 2 owner group 4096 Jan 31 12:00 name" (group may be missing).
bool parseUnix(std::string_view line, const FtpListDate& today, FtpListEntry& entry)
{
    if (line.size() < 10 || !std::strchr("-dlbcps", line[0])) return false;
    const std::vector<Token> tokens = split(line, 9);
    // Find the month: it follows the size and precedes the day and the time or year.
    for (size_t m = 2; m + 2 < tokens.size(); ++m) {
        const int month = monthOf(tokens[m].text);
        // The month must sit between two digit-only tokens, the size before it and the day after,
        // so a non-month token that merely spells a month is skipped unless those neighbours also
        // fit.
        if (!month || !allDigits(tokens[m - 1].text) || !allDigits(tokens[m + 1].text)) continue;
        const int day = int(toNumber(tokens[m + 1].text));
        const std::string_view when = tokens[m + 2].text;
        int year = 0, hour = 0, minute = 0;
        if (when.size() == 5 && when[2] == ':' && allDigits(when.substr(0, 2)) && allDigits(when.substr(3))) {
            hour = int(toNumber(when.substr(0, 2)));
            minute = int(toNumber(when.substr(3)));
            // Without a year the date lies within the last year: a date after today is last year's.
            year = today.year;
            // Example with today 10 March 2024: "Dec 5" gives 2023, "Mar 11" still gives 2024
            // because one day ahead is allowed, and "Mar 12" gives 2023.
            if (month > today.month || (month == today.month && day > today.day + 1)) --year;
        } else if (when.size() == 4 && allDigits(when)) {
            year = int(toNumber(when));
        } else {
            continue;
        }
        // The name is the rest of the line after one blank run, kept as it is.
        size_t start = tokens[m + 2].start + when.size();
        while (start < line.size() && (line[start] == ' ' || line[start] == '\t')) ++start;
        std::string_view name = line.substr(start);
        if (line[0] == 'l') {
            const size_t arrow = name.find(" -> ");
            // For symbolic links only the link's own name is kept, dropping " -> target".
            if (arrow != std::string_view::npos) name = name.substr(0, arrow);
        }
        // A bad name rejects the whole line instead of trying a later month token.
        if (!acceptableName(name) || day < 1 || day > 31) return false;
        entry.name.assign(name);
        entry.permissions.assign(tokens[0].text);
        entry.size = toNumber(tokens[m - 1].text);
        entry.directory = line[0] == 'd';
        entry.modified = FtpDateToDays(year, month, day, hour, minute);
        return true;
    }
    return false;
}

// "01-31-24  10:30AM       <DIR>          name" or with a size in place of <DIR>.
bool parseDos(std::string_view line, FtpListEntry& entry)
{
    const std::vector<Token> tokens = split(line, 3);
    if (tokens.size() < 3) return false;
    const std::string_view date = tokens[0].text, time = tokens[1].text, kind = tokens[2].text;
    if (date.size() != 8 && date.size() != 10) return false;
    if (date[2] != '-' || date[5] != '-') return false;
    if (!allDigits(date.substr(0, 2)) || !allDigits(date.substr(3, 2)) || !allDigits(date.substr(6))) return false;
    if (time.size() != 7 || time[2] != ':' || !allDigits(time.substr(0, 2)) || !allDigits(time.substr(3, 2)))
        return false;
    int year = int(toNumber(date.substr(6)));
    // Two-digit years: 00 to 69 become 2000 to 2069, 70 to 99 become 1970 to 1999.
    if (date.size() == 8) year += year < 70 ? 2000 : 1900;
    // 12-hour clock: "12:05AM" gives hour 0, "12:05PM" 12, "01:30PM" 13; only the A or P letter is
    // looked at.
    int hour = int(toNumber(time.substr(0, 2))) % 12;
    if (std::toupper(static_cast<unsigned char>(time[5])) == 'P') hour += 12;
    const bool directory = kind == "<DIR>";
    if (!directory && !allDigits(kind)) return false;
    size_t start = tokens[2].start + kind.size();
    while (start < line.size() && (line[start] == ' ' || line[start] == '\t')) ++start;
    const std::string_view name = line.substr(start);
    if (!acceptableName(name)) return false;
    const int month = int(toNumber(date.substr(0, 2))), day = int(toNumber(date.substr(3, 2)));
    if (month < 1 || month > 12 || day < 1 || day > 31) return false;
    entry.name.assign(name);
    // DOS listings carry no permissions, so the string is left empty.
    entry.permissions.clear();
    entry.size = directory ? 0 : toNumber(kind);
    entry.directory = directory;
    entry.modified = FtpDateToDays(year, month, day, hour, int(toNumber(time.substr(3, 2))));
    return true;
}

} // namespace

double FtpDateToDays(int year, int month, int day, int hour, int minute)
{
    // Subtracting the day number of 30 December 1899 makes that date 0: 1 January 1900 is 2, and
    // 12:00 adds 720/1440 = 0.5.
    const int64_t days = daysFromCivil(year, unsigned(month), unsigned(day)) - daysFromCivil(1899, 12, 30);
    return double(days) + (hour * 60 + minute) / 1440.0;
}

bool ParseFtpListLine(std::string_view line, const FtpListDate& today, FtpListEntry& entry)
{
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    if (line.empty()) return false;
    // Lines such as "total 12" start with a letter outside the Unix type set and are rejected
    // there.
    if (std::isdigit(static_cast<unsigned char>(line[0]))) return parseDos(line, entry);
    return parseUnix(line, today, entry);
}
