// Polling for the user's wish to stop long work (a mouse press or Esc waiting in the queue), a
// timed wait that such a wish ends, the default beep, the time of day and the stack query.
#pragma once

#include <cstdint>

// 1 when a left or right button press (client or non-client) is waiting, or, when no button
// message is queued, when the first waiting key press is Esc; else 0. Nothing is removed from
// the queue, so the caller's own message handling still sees the click or the key.
std::int16_t CheckUserAbort();
// Waits n hundredths of a second on the program's clock; 0 afterwards, -2 as soon as an abort
// request is waiting. A negative n waits -n hundredths without the abort test.
std::int16_t WaitHundredths(std::int16_t n);
// The system's default beep.
void SoundBeep();

// Local time of day; hundredths = milliseconds / 10.
void GetTimeOfDay(std::int16_t* hour, std::int16_t* minute, std::int16_t* second,
                  std::int16_t* hundredths);
// Always -1: the stack depth is not measured (the interpreter bounds nesting itself).
std::int32_t GetStackAvailable();
