// Reading numbers and turning clock times and milliseconds into frames.
#pragma once

#include <string>
#include <string_view>

#include "model/FilmRate.h"
#include "model/MessageServices.h"

namespace subtrak {

// The one rule by which the program reads a decimal number: optional leading
// spaces (code 32 only), an optional sign, digits with an optional "." and
// fraction, an optional exponent ("E"/"e", optional sign, at least one
// digit), and nothing after. A mantissa without digits is 0 ('.', '-.',
// 'E5'). The value is the written number correctly rounded to a double;
// beyond a double's range it is an infinity (or a zero), never undefined.
struct TParsedReal {
    double Value = 0;
    int ErrorPosition = 0;  // 0: the whole text is a number; else the 1-based
                            // position where reading failed (length + 1 when
                            // the text ended too early)
};
TParsedReal ParseReal(std::string_view text);

// A frame rate as a person types it: ParseReal's number, and where ParseReal
// fails on a text whose one decimal separator is a single comma, the same
// text with a point in its place, as typed in a comma locale:
//   '23,976' -> 23.976, '25,' -> 25, ',5' -> 0.5;
// still not numbers: '1,000.5' and '2,9,97' (a point or a second comma
// beside it), 'abc'. A text that ParseReal accepts keeps its value, and a
// failure reports ParseReal's own position.
TParsedReal ParseFrameRate(std::string_view text);

// A failed conversion puts its status text up through `shown`; a reader that
// only asks whether a text is a time, and passes over what is not, hands
// none and stays quiet.

// A clock time "h:m:s", "m:s" or "s" (seconds may use "." or the first ","
// as decimal point). On failure shows the status (where `shown` is given)
//   Invalid time format (hh:mm:ss,ttt): "<text as passed>"
// and returns false.
bool SplitTime(std::string_view text, double& hours, double& minutes, double& seconds,
               TMessageServices* shown = nullptr);

// Clock time to frame at `rate`: (h*3600 + m*60 + s) * rate rounded to the
// nearest whole number, an exact half to the even one:
//   at 25 fps '00:00:00,500' -> 12 (12.5), '00:00:01,500' -> 38 (37.5),
//   '00:00:02,500' -> 62 (62.5); at 23.976 '00:01:00,000' -> 1439 (1438.56).
// A minus before the time (after leading blanks) makes the whole time
// negative, -(|h|*3600 + |m|*60 + |s|): at 25 fps '-0:00:02' -> -50 and
// '-1:00:00' -> -90000; a minus inside ('0:-1:00') belongs to its part.
// An empty or all-blank text is 0 seconds. On failure `frame` is untouched.
bool TimeToFrame(std::string_view text, double& frame, double rate, TMessageServices* shown = nullptr);

// A clock time read as TimeToFrame reads it: its frame at the rate, and the
// time itself in whole milliseconds, rounded to the nearest (a half away
// from 0): '00:00:01,2345' -> 1235 ms, '-0:00:00,0005' -> -1 ms.
struct TClockTime {
    double Frame = 0;
    double Ms = 0;
};
bool ReadClockTime(std::string_view text, TClockTime& time, double rate, TMessageServices* shown = nullptr);

// Seconds as whole milliseconds, rounded as ReadClockTime rounds them.
double SecondsToMs(double seconds);

// A frame's time in whole milliseconds at an exact rate: frame * 1000 *
// Denominator / Numerator, rounded to the nearest, a half up (towards +inf):
//   at 24000/1001 frame 1 -> 42 (41.708), frame 12 -> 501 (500.5), frame
//   86,313 -> 3,599,971 (00:59:59,971), frame 86,314 -> 3,600,013;
//   at 25/1 frame 1 -> 40, frame -1 -> -40; at 30000/1001 frame 15 -> 501.
// Whole frames are computed in integers while the product fits, so nothing
// drifts over a long film; a NaN for a rate of 0/1 or a frame that is none.
double FrameToMs(double frame, const TFilmRate& rate);

// Milliseconds to frame: value / 1000 * rate, rounded like TimeToFrame.
// On failure shows the status (where `shown` is given)
//   Invalid time format (milliseconds): "<trimmed text>"
// and returns false; `frame` is untouched.
bool MsToFrame(std::string_view text, double& frame, double rate, TMessageServices* shown = nullptr);
// The same with the milliseconds kept, rounded as ReadClockTime rounds them.
bool MsToFrame(std::string_view text, TClockTime& time, double rate, TMessageServices* shown = nullptr);

}  // namespace subtrak
