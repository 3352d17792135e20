#pragma once

#include <algorithm>
#include <array>

// The sizes Ctrl+= and Ctrl+- step through, in percent of the normal size.
namespace ZoomSteps {

constexpr std::array<int, 9> Steps{80, 90, 100, 110, 125, 150, 175, 200, 250};
constexpr int Normal = 100;

inline int larger(int percent)
{
    const auto next = std::upper_bound(Steps.begin(), Steps.end(), percent);
    return next == Steps.end() ? Steps.back() : *next;
}

inline int smaller(int percent)
{
    const auto at = std::lower_bound(Steps.begin(), Steps.end(), percent);
    return at == Steps.begin() ? Steps.front() : *(at - 1);
}

// A size read from the preferences, kept within the steps' range.
inline int clamped(int percent)
{
    return percent <= 0 ? Normal : std::clamp(percent, Steps.front(), Steps.back());
}

} // namespace ZoomSteps
