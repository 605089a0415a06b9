// Reading the numbers of a key line one after the other, as successive scanning conversions
// ("%ld", "%f") do: white space before each is skipped, and the first that cannot be read stops
// the reading.
#pragma once

class NumberScanner {
public:
    explicit NumberScanner(const char* text) : text_(text ? text : "") {}
    // false, and nothing consumed, when no whole number comes next.
    bool Integer(long long* value);
    // false also for a value that no finite float holds (an overflow, "nan", "inf").
    bool Decimal(float* value);
    // The same for a double.
    bool Double(double* value);
    // Up to max numbers in a row, from the next on; the count read.
    int Integers(long long* values, int max);
    int Decimals(float* values, int max);
    // The text not read yet.
    const char* Rest() const { return text_; }

private:
    const char* text_;
};
