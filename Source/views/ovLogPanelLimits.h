#pragma once

// The display framework's log panel keeps the newest lines only, and a line longer than a screen
// is cut there (a remote request's payload can be megabytes); the developer trace keeps the whole
// line.
namespace ovLogPanelLimits {
constexpr int kMaxLines = 2000;
constexpr int kMaxLineChars = 1000;
} // namespace ovLogPanelLimits
