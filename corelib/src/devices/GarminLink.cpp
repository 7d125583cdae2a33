// Framing, stuffing, checksum and the ACK/NAK exchange of the vendor's serial link.
#include "devices/GarminLink.h"

#include <algorithm>
#include <chrono>

namespace kv::garmin {

// The sum covers the ID, the low byte of the size (the one size byte EncodePacket sends) and the
// data, and is negated modulo 256. Adding the checksum then gives zero, which the decoder tests
// for. Example: ID 10, data {0x10}: 10+1+16 = 27, so the checksum is 229 (0xE5).
uint8_t PacketChecksum(uint8_t id, const std::vector<uint8_t> &data) {
    unsigned sum = id + unsigned(data.size() & 0xFF);
    for (uint8_t b : data) sum += b;
    return uint8_t(-int(sum & 0xFF));
}

// Only the size, the data and the checksum go through the stuffing lambda. The reserve allows
// every data byte to double, plus the framing. Example: ID 10, data {0x10} gives 10 0A 01 10 10 E5
// 10 03.
std::string EncodePacket(uint8_t id, const std::vector<uint8_t> &data) {
    std::string out;
    out.reserve(data.size() * 2 + 8);
    auto stuffed = [&out](uint8_t b) {
        out.push_back(char(b));
        if (b == DLE) out.push_back(char(DLE));
    };
    out.push_back(char(DLE));
    out.push_back(char(id));
    stuffed(uint8_t(data.size()));
    for (uint8_t b : data) stuffed(b);
    stuffed(PacketChecksum(id, data));
    out.push_back(char(DLE));
    out.push_back(char(ETX));
    return out;
}

std::string EncodeAck(bool ack, uint8_t id) {
    // The acknowledged ID goes out as two data bytes, low byte first, so the receiver reads it
    // from Data[0].
    return EncodePacket(ack ? Pid::Ack : Pid::Nak, {id, 0});
}

// The partial packet goes to the sink with whatever ID it got, so the caller can NAK it. The sum
// and data are only reset when the next frame starts.
void TPacketDecoder::Broken(const TSink &sink) {
    sink(TResult::BadFrame, FPacket);
    FState = TState::Idle;
    FEscape = false;
}

// Takes only unstuffed bytes and adds each one to FSum, so an intact frame ends with a sum of 0.
void TPacketDecoder::Body(uint8_t b, const TSink &sink) {
    switch (FState) {
    case TState::Size:
        FSize = b;
        FSum = uint8_t(FSum + b);
        // A size of 0 goes straight to the checksum. The Data state could never reach a count of
        // 0, because it pushes a byte before comparing.
        FState = FSize == 0 ? TState::Checksum : TState::Data;
        break;
    case TState::Data:
        FPacket.Data.push_back(b);
        FSum = uint8_t(FSum + b);
        if (FPacket.Data.size() == FSize) FState = TState::Checksum;
        break;
    case TState::Checksum:
        FSum = uint8_t(FSum + b);
        FState = TState::EndDLE;
        break;
    default:
        Broken(sink);
        break;
    }
}

// All decoding state lives in members, so a frame split across two reads continues on the next
// call.
void TPacketDecoder::Feed(const uint8_t *data, size_t size, const TSink &sink) {
    for (size_t i = 0; i < size; ++i) {
        const uint8_t b = data[i];
        switch (FState) {
        case TState::Idle:
            if (b == DLE)
                FState = TState::StartDLE;
            else
                ++FSkipped;
            break;
        case TState::StartDLE:
            // DLE ETX ends and DLE DLE continues a frame whose start we missed.
            if (b == ETX || b == DLE) {
                // Counts the DLE and this byte as skipped, and goes back to Idle.
                FSkipped += 2;
                FState = TState::Idle;
                break;
            }
            // A new frame starts here: its sum begins with the ID.
            FPacket = TPacket();
            FPacket.Id = b;
            FSum = b;
            FEscape = false;
            FState = TState::Size;
            break;
        case TState::Size:
        case TState::Data:
        case TState::Checksum:
            if (FEscape) {
                FEscape = false;
                if (b == DLE) {
                    Body(b, sink);
                } else {
                    // A single DLE inside the body: the frame was cut off; what follows
                    // may be the next frame's start.
                    Broken(sink);
                    if (b != ETX) {
                        FState = TState::StartDLE;
                        --i;
                    }
                }
            } else if (b == DLE) {
                FEscape = true;
            } else {
                Body(b, sink);
            }
            break;
        case TState::EndDLE:
            if (b == DLE) {
                FState = TState::EndETX;
            } else {
                Broken(sink);
            }
            break;
        case TState::EndETX:
            if (b == ETX) {
                // The sum includes the checksum byte, so it is 0 only when nothing changed. A
                // mismatch is still reported with its ID.
                sink(FSum == 0 ? TResult::Packet : TResult::BadChecksum, FPacket);
                FState = TState::Idle;
            } else {
                Broken(sink);
                // A second DLE here is dropped along with this one, as in StartDLE. Any other byte
                // is taken as the ID of a frame opened by the previous DLE.
                if (b != DLE) {
                    FState = TState::StartDLE;
                    --i;
                }
            }
            break;
        }
    }
}

TGarminLink::TGarminLink(IGarminLine &line, std::function<int64_t()> clockMs)
    : FLine(line), FClock(std::move(clockMs)) {}

int64_t TGarminLink::Now() const {
    if (FClock) return FClock();
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The sink runs inside Feed for each packet in this chunk. ok combines the results of every ACK
// and NAK write, and decoding goes on after a failed write.
bool TGarminLink::Pump(int waitMs) {
    std::string bytes;
    if (!FLine.Read(bytes, waitMs)) return false;
    if (bytes.empty()) return true;
    const uint64_t skipped = FDecoder.SkippedBytes();
    bool ok = true;
    FDecoder.Feed(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(),
                  [&](TPacketDecoder::TResult r, const TPacket &p) {
                      ++FActivity;
                      if (r != TPacketDecoder::TResult::Packet) {
                          // Asked for again; the sender repeats it.
                          ++FNaksSent;
                          ok = FLine.Write(EncodeAck(false, p.Id)) && ok;
                          return;
                      }
                      if (p.Id == Pid::Ack || p.Id == Pid::Nak) {
                          // ACKs and NAKs are never answered. An empty one is stored as
                          // acknowledging ID 0.
                          FAcks.emplace_back(p.Id == Pid::Ack, p.Data.empty() ? 0 : p.Data[0]);
                          return;
                      }
                      ok = FLine.Write(EncodeAck(true, p.Id)) && ok;
                      // A receiver that missed our ACK sends the same record again: it is
                      // acknowledged again, but taken once.
                      if (FHasLast && p.Id == FLast.Id && p.Data == FLast.Data) {
                          ++FRepeatsDropped;
                          // The last one taken still waits in the inbox, or was handed out.
                          if (!FInbox.empty())
                              ++FInbox.back().Repeats;
                          else
                              ++FLateRepeats;
                          return;
                      }
                      FLast = p;
                      FHasLast = true;
                      FInbox.push_back(p);
                  });
    // Skipped bytes are counted through the growth of the decoder's counter during this Feed.
    FActivity += FDecoder.SkippedBytes() - skipped;
    return ok;
}

TLinkResult TGarminLink::Send(uint8_t id, const std::vector<uint8_t> &data) {
    const std::string frame = EncodePacket(id, data);
    // What the receiver sends after this request is new, even when it equals the last record.
    FHasLast = false;
    FLateRepeats = 0;
    bool refused = false;
    // The loop writes at most Retries + 1 times: with the defaults, 4.
    for (int attempt = 0; attempt <= FTimes.Retries; ++attempt) {
        if (attempt > 0) ++FResends;
        FAcks.clear();
        if (!FLine.Write(frame)) return TLinkResult::LineError;
        const int64_t deadline = Now() + FTimes.AckTimeoutMs;
        bool resend = false;
        while (!resend) {
            // Answers are scanned in arrival order. An ACK for another ID is passed over, and a
            // NAK found before the matching ACK forces a resend.
            for (const auto &[ack, acked] : FAcks) {
                if (!ack) {
                    refused = resend = true;
                    break;
                }
                if (acked == id) return TLinkResult::Ok;
            }
            FAcks.clear();
            if (resend) break;
            if (FStop && FStop()) return TLinkResult::Stopped;
            const int64_t left = deadline - Now();
            if (left <= 0) {
                // Only the last attempt decides the result: a NAK on it gives Refused, and silence
                // gives Timeout.
                refused = false;
                break;
            }
            // Waits are capped at 50 ms, so the stop check and the deadline are looked at often.
            // Example: 1000 ms left still waits 50 ms.
            if (!Pump(int(std::min<int64_t>(left, 50)))) return TLinkResult::LineError;
        }
    }
    return refused ? TLinkResult::Refused : TLinkResult::Timeout;
}

TLinkResult TGarminLink::SendCommand(uint16_t command) {
    // Low byte first: command 49 is sent as {49, 0}.
    return Send(Pid::CommandData, {uint8_t(command & 0xFF), uint8_t(command >> 8)});
}

TLinkResult TGarminLink::Receive(TPacket &out, int timeoutMs) {
    // Packets that arrived during a Send come out of the inbox without reading the line. With
    // timeoutMs 0 and an empty inbox, the call returns Timeout without reading.
    const int64_t deadline = Now() + (timeoutMs < 0 ? FTimes.ReceiveTimeoutMs : timeoutMs);
    while (true) {
        if (!FInbox.empty()) {
            out = std::move(FInbox.front());
            FInbox.erase(FInbox.begin());
            // Drops counted after the previous packet was handed out travel with this one, and the
            // count restarts.
            out.RepeatsOfPrevious = FLateRepeats;
            FLateRepeats = 0;
            return TLinkResult::Ok;
        }
        if (FStop && FStop()) return TLinkResult::Stopped;
        const int64_t left = deadline - Now();
        if (left <= 0) return TLinkResult::Timeout;
        if (!Pump(int(std::min<int64_t>(left, 50)))) return TLinkResult::LineError;
    }
}

}  // namespace kv::garmin
