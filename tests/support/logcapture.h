// LogCapture: sends the log into a temporary file for the lifetime of the
// object, so tests can assert on the exact lines that were written.
#pragma once

#include <string>
#include <vector>

class LogCapture {
public:
    // mask: the level mask while capturing (31 shows debug lines too).
    explicit LogCapture(int mask = 0x1f);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Every line as written, date lines included.
    std::vector<std::string> raw() const;
    // Log entries without the stamp and location: "INFO: message".
    std::vector<std::string> messages() const;
    // The entries of the levels error and warning only, in order.
    std::vector<std::string> problems() const;
    // True when some entry equals "TAG: message" exactly.
    bool has(const std::string& entry) const;
    void clear();

private:
    struct Impl;
    Impl* impl;
};
