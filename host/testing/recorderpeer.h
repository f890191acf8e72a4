// RecorderPeer: a disk recorder on 127.0.0.1 for tests and the demonstration. It accepts one
// connection at a time, takes the login ("login\n", answered "ready\n") and then commands, one
// line each, which it records in order:
//   "recv N"  a 1-byte acknowledgement, the frame's lines (those that "send N" brought, else
//             those of PatternLine), a closing one;
//   "send N"  a 1-byte acknowledgement, the frame's lines kept as frame N, a closing one;
//   "w"       the scripted reply text;
//   others    no answer.
// A fault scripts one way of failing. Its thread runs from construction to destruction, which
// joins it.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

enum class PeerFault {
    None,
    Refuse,        // closes every connection at once
    SilentLogin,   // never answers the login
    StopMidFrame,  // goes silent halfway through a frame
    NoClosingAck,  // sends or takes every line but never the closing acknowledgement
    CloseEarly,    // closes the link halfway through a frame
    AnswerLate,    // sends each acknowledgement and reply after the delay
    Trickle,       // sends or takes each line of a frame after the delay
};

// The fault of a name ("none", "refuse", "silent-login", "stop-mid-frame", "no-closing-ack",
// "close-early", "answer-late", "trickle"); false for any other name.
bool ParsePeerFault(const std::string& name, PeerFault& fault);

class RecorderPeer {
public:
    static constexpr int LineBytes = 1440;

    // Listens on the port (0: one the system picks); Listening() tells whether it could.
    explicit RecorderPeer(PeerFault fault = PeerFault::None, int port = 0);
    ~RecorderPeer();
    RecorderPeer(const RecorderPeer&) = delete;
    RecorderPeer& operator=(const RecorderPeer&) = delete;

    bool Listening() const { return listener_ >= 0; }
    int Port() const { return port_; }
    std::string Address() const;

    void SetLines(int lines);
    void SetReply(const std::string& text);
    void SetDelay(double seconds);

    std::vector<std::string> Commands() const;
    // What "send N" brought (lines x 1440 bytes when whole), empty when nothing came.
    std::vector<uint8_t> Frame(int number) const;
    int Logins() const;
    // Waits up to `seconds` until `count` connections have ended.
    bool WaitForSessions(int count, double seconds) const;

    // The UYVY bytes of line `line` of every frame the peer sends.
    static std::vector<uint8_t> PatternLine(int line);

private:
    void Run();
    void Serve(int link);
    void Transfer(int link, bool toHost, int number);
    bool Pause(double seconds) const;
    bool ReadAll(int link, uint8_t* bytes, size_t count) const;
    bool ReadLine(int link, std::string& line) const;
    void WaitClosed(int link) const;

    const PeerFault fault_;
    int listener_ = -1;
    int port_ = 0;
    int wake_[2] = {-1, -1};
    mutable std::mutex mutex_;
    mutable std::condition_variable ended_;
    int lines_ = 486;
    std::string reply_ = "frame #0\n";
    double delay_ = 1.0;
    std::vector<std::string> commands_;
    std::map<int, std::vector<uint8_t>> frames_;
    int logins_ = 0;
    int sessions_ = 0;
    std::thread thread_;
};
