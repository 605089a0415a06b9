// The time of day, the stack query of long-running work, and the abort poll and timed wait that
// let long renders, prints and pauses stop on a mouse click or Esc.
#pragma once

#include <cstdint>

// Local time of day; hundredths = milliseconds / 10.
void GetTimeOfDay(std::int16_t* hour, std::int16_t* minute, std::int16_t* second,
                  std::int16_t* hundredths);
// Always -1: the stack depth is not measured (the interpreter bounds nesting itself).
std::int32_t GetStackAvailable();
// 1 when a left or right button press (client or non-client area) is waiting in the queue, or,
// with no mouse button message queued, when the first waiting key press is Esc; else 0. Only
// peeks: the message stays in the queue.
std::int16_t CheckUserAbort();
// Waits n hundredths of a second: 0 after the time, -2 as soon as CheckUserAbort answers 1. A
// negative n waits -n hundredths without the abort test.
std::int16_t WaitHundredths(std::int16_t n);
// The system's default beep.
void SoundBeep();
