// A scripted far end for the tests of the vendor's binary protocol on byte strings.
#pragma once

#include "devices/GarminLink.h"

#include <deque>
#include <string>
#include <vector>

namespace kv::garmin {

// A line whose far end answers each write but an ACK with the next scripted bytes (nothing:
// silence), and a clock that only the waiting moves.
class TScriptedLine final : public IGarminLine {
public:
    std::deque<std::string> Answers;  // one per write; "" is silence
    std::vector<std::string> Written;
    std::string Pending;
    int64_t Clock = 0;

    bool Write(const std::string &bytes) override {
        Written.push_back(bytes);
        // The host's ACKs are not answered; its NAKs are, like any other packet.
        if (bytes.size() > 1 && uint8_t(bytes[1]) == 6) return true;
        if (!Answers.empty()) {
            Pending += Answers.front();
            Answers.pop_front();
        }
        return true;
    }
    bool Read(std::string &out, int waitMs) override {
        if (Pending.empty()) {
            Clock += waitMs;
            return true;
        }
        out += Pending;
        Pending.clear();
        return true;
    }
    int Count(const std::string &frame) const {
        int n = 0;
        for (const std::string &w : Written) n += w == frame;
        return n;
    }
};

}  // namespace kv::garmin
