// GPS detection over the device manager's ports. A job probes with a QSerialPort of its
// own; the manager's port object lets go of the device for the run and takes it back after.
#include "devices/DetectJob.h"

#include "devices/GarminData.h"
#include "devices/SerialPort.h"

#include "KvLibNav6/KvErrorCodes.h"

#include <QSerialPort>

namespace kv {

namespace {

// Bytes at one parameter set without a single valid sentence: wrong line values or a
// device that talks no NMEA. A receiver at the right rate sends a sentence every ~80 bytes.
constexpr qint64 GarbageLimit = 1500;
// Checksum-valid sentences that make a port an NMEA talker; one could be chance in noise.
constexpr uint32_t SentencesToRecognise = 2;
// A receiver may miss a request sent while it was busy: asked again after this long.
constexpr qint64 RequestAgainMs = 1000;

}  // namespace

TDetectJob::~TDetectJob() = default;

void TDetectJob::AddSettings(INavMsgDetectSettings *settings) {
    auto *s = dynamic_cast<TDetectSettings *>(settings);
    if (!s) return;  // not one of ours: nothing the job could probe with
    FSets.emplace_back(s);
}

void TDetectJob::Start(bool test) {
    FTest = test;
    FNext = 0;
    FCurrent = FFound = nullptr;
    FBrand = FModel = FError = 0;
    FFlags = 0;
    FProgress = 0.0f;
    FDone = false;
    FDeviceName.Set(QString());
    FParser.SetSentenceHook([this](const TNmeaSentence &s) {
        ++FValid;
        if (s.Type == "GGA" || s.Type == "GLL" || s.Type == "RMC") FPositionSeen = true;
        if (s.Type.substr(0, 4) == "PGRM") FBrandHint = 3;
        if (s.Type.substr(0, 4) == "PFEC") FBrandHint = 2;
        if (s.Type.substr(0, 4) == "PMGN") FBrandHint = 4;
    });
    NextSet();
}

void TDetectJob::CloseLine() {
    if (FLine && FBinary && FRecognised) {
        // The receiver was asked for positions: it is left quiet for whoever opens it next.
        Send(garmin::EncodePacket(garmin::Pid::CommandData, {uint8_t(garmin::Cmnd::StopPvtData), 0}));
        FLine->waitForBytesWritten(200);
    }
    if (FLine) FLine->close();
    FLine.reset();
}

void TDetectJob::Send(const std::string &frame) {
    if (FLine) FLine->write(frame.data(), qint64(frame.size()));
}

bool TDetectJob::StepBinary(const QByteArray &data) {
    FDecoder.Feed(reinterpret_cast<const uint8_t *>(data.constData()), size_t(data.size()),
                  [this](garmin::TPacketDecoder::TResult r, const garmin::TPacket &p) {
                      if (r != garmin::TPacketDecoder::TResult::Packet) {
                          Send(garmin::EncodeAck(false, p.Id));
                          return;
                      }
                      if (p.Id == garmin::Pid::Ack || p.Id == garmin::Pid::Nak) return;
                      Send(garmin::EncodeAck(true, p.Id));
                      garmin::TProduct product;
                      if (!FRecognised && p.Id == garmin::Pid::ProductData &&
                          garmin::ParseProduct(p.Data, product)) {
                          FRecognised = true;
                          FState = 3;
                          FClock.restart();
                          FDeviceName.Set(QString::fromLatin1(product.Description.c_str()).trimmed());
                          Send(garmin::EncodePacket(garmin::Pid::CommandData,
                                                    {uint8_t(garmin::Cmnd::StartPvtData), 0}));
                      } else if (FRecognised && p.Id == garmin::Pid::PvtData) {
                          FPositionSeen = true;
                      }
                  });
    const double elapsed = double(FClock.elapsed()) / 1000.0;
    if (!FRecognised) {
        if (elapsed >= FCurrent->Limit1()) {
            NextSet();
            return !FDone;
        }
        if (FLastRequest.elapsed() >= RequestAgainMs) {
            Send(garmin::EncodePacket(garmin::Pid::ProductRqst, {}));
            FLastRequest.restart();
        }
        FProgress = (float(FNext - 1) + std::min(1.0f, float(elapsed) / std::max(0.1f, FCurrent->Limit1()))) /
                    float(FSets.size());
        return true;
    }
    if (FPositionSeen || elapsed >= FCurrent->Limit2()) {
        FFound = FCurrent;
        FBrand = 3;  // only that maker's receivers speak this protocol
        FModel = 0;
        if (FPositionSeen) FFlags |= NavMsgDetectFlag::PositionSeen;
        Finish();
        return false;
    }
    return true;
}

void TDetectJob::NextSet() {
    while (true) {
        CloseLine();
        if (FNext >= FSets.size() || !FSerial) {
            Finish();
            return;
        }
        FCurrent = FSets[FNext++].get();
        FProgress = float(FNext - 1) / float(FSets.size());
        const int32_t protocol = FCurrent->GetProtocol();
        if (protocol != NavMsgProtocol::NMEA && protocol != NavMsgProtocol::VendorBinary) continue;
        if (!FSerial->SupportsProtocol(protocol)) continue;
        FBinary = protocol == NavMsgProtocol::VendorBinary;
        // A vendor-USB line takes no line values; its driver is opened as the protocol's
        // default line.
        TLineSettings line = FCurrent->Port().Line();
        if (FSerial->GetKind() == NavMsgPortKind::VendorUSB) {
            line = TLineSettings();
            line.BaudRate = 9600;
        }
        int32_t err = KvErr::Ok;
        FLine = OpenSerialLine(FSerial->Path(), line, err);
        if (!FLine) {
            if (err == KvErr::PortSettings) continue;
            // Missing, busy or unopenable: no other set will do better.
            FError = err;
            Finish();
            return;
        }
        FParser.Reset();
        FDecoder.Reset();
        FValid = 0;
        FBrandHint = 1;
        FRecognised = FPositionSeen = false;
        FState = 1;
        FClock.start();
        if (FBinary) {
            Send(garmin::EncodePacket(garmin::Pid::ProductRqst, {}));
            FLastRequest.start();
        }
        return;
    }
}

void TDetectJob::Finish() {
    CloseLine();
    FBinary = false;
    FState = 0;
    FDone = true;
    FProgress = 1.0f;
}

void TDetectJob::Stop() {
    if (!FDone) Finish();
}

bool TDetectJob::Step(int waitMs) {
    if (FDone) return false;
    if (!FLine) {
        NextSet();
        return !FDone;
    }
    if (FLine->bytesAvailable() == 0) FLine->waitForReadyRead(waitMs);
    const QByteArray data = FLine->readAll();
    if (FLine->error() == QSerialPort::ResourceError) {
        FError = KvErr::PortRemoved;
        Finish();
        return false;
    }
    if (!data.isEmpty() && FState == 1) FState = 2;
    if (FBinary) return StepBinary(data);
    FParser.Feed(data.constData(), size_t(data.size()));
    const double elapsed = double(FClock.elapsed()) / 1000.0;
    if (!FRecognised) {
        if (FValid >= SentencesToRecognise) {
            FRecognised = true;
            FState = 3;
            FClock.restart();
        } else {
            const qint64 seen = qint64(FParser.Stats().GarbageBytes) +
                                qint64(FParser.Stats().Rejected()) * 40;
            if (elapsed >= FCurrent->Limit1() || seen > GarbageLimit) NextSet();
            if (!FDone)
                FProgress = (float(FNext - 1) +
                             std::min(1.0f, float(elapsed) / std::max(0.1f, FCurrent->Limit1()))) /
                            float(FSets.size());
            return !FDone;
        }
    }
    if (FPositionSeen || elapsed >= FCurrent->Limit2()) {
        FFound = FCurrent;
        FBrand = FBrandHint;
        FModel = 0;
        if (FPositionSeen) FFlags |= NavMsgDetectFlag::PositionSeen;
        Finish();
        return false;
    }
    return true;
}

TDetector::~TDetector() = default;

INavMsgDetectJob *TDetector::AddPort(INavMsgPort *port) {
    if (!port) return nullptr;
    FJobs.push_back(std::make_unique<TDetectJob>(port, FToSerial(port)));
    return FJobs.back().get();
}

INavMsgDetectJob *TDetector::GetJob(int32_t i) {
    return i >= 0 && size_t(i) < FJobs.size() ? FJobs[size_t(i)].get() : nullptr;
}

INavMsgDetectJob *TDetector::GetResult(int32_t i) {
    return i >= 0 && size_t(i) < FResults.size() ? FResults[size_t(i)] : nullptr;
}

void TDetector::Clear() {
    if (FRunning) {
        // From inside the progress callback: the run ends first, the jobs go after it.
        FCancel = true;
        FClearAfterRun = true;
        return;
    }
    FResults.clear();
    FJobs.clear();
}

void TDetector::Run(bool test, DetectorProc cb, void *data, int32_t &err) {
    err = KvErr::Ok;
    if (FRunning) {
        err = KvErr::Failed;
        return;
    }
    FRunning = true;
    FCancel = false;
    FClearAfterRun = false;
    FResults.clear();

    std::vector<TSerialPort *> suspended;
    for (auto &job : FJobs) {
        TSerialPort *serial = job->Serial();
        if (serial && std::find(suspended.begin(), suspended.end(), serial) == suspended.end()) {
            serial->Suspend();
            suspended.push_back(serial);
        }
    }
    // Every port is probed at the same time; each waits in short slices so that the
    // callback keeps coming.
    for (auto it = FJobs.rbegin(); it != FJobs.rend(); ++it) (*it)->Start(test);
    while (true) {
        size_t active = 0;
        for (auto it = FJobs.rbegin(); it != FJobs.rend(); ++it)
            if (!(*it)->Done()) ++active;
        if (active == 0) break;
        const int slice = std::max(2, int(40 / active));
        for (auto it = FJobs.rbegin(); it != FJobs.rend(); ++it) (*it)->Step(slice);
        float progress = 0.0f;
        for (auto &job : FJobs) progress += job->GetProgress();
        if (cb) cb(data, FJobs.empty() ? 100 : int32_t(100.0f * progress / float(FJobs.size())));
        if (FCancel) {
            for (auto &job : FJobs) job->Stop();
            err = KvErr::Cancelled;
            break;
        }
    }
    for (TSerialPort *serial : suspended) serial->Resume();
    if (err == KvErr::Ok)
        for (auto it = FJobs.rbegin(); it != FJobs.rend(); ++it)
            if ((*it)->GetFoundSettings()) FResults.push_back(it->get());
    FRunning = false;
    if (FClearAfterRun) Clear();
}

}  // namespace kv
