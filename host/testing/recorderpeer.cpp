/*
 * Plays the recorder's side of the protocol on one background thread. Run accepts a connection,
 * Serve handles the login and the command loop, and Transfer moves the frames; returning from
 * Serve at any point ends the connection. Commands, frames and counts reach the test thread under
 * the mutex, and the end of a session is signalled through the condition variable. Reads, pauses
 * and the wait for a connection also poll a wake pipe, through which the destructor stops the
 * thread.
 */
#include "recorderpeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

namespace {

const struct {
    const char* name;
    PeerFault fault;
} faultNames[] = {
    {"none", PeerFault::None},
    {"refuse", PeerFault::Refuse},
    {"silent-login", PeerFault::SilentLogin},
    {"stop-mid-frame", PeerFault::StopMidFrame},
    {"no-closing-ack", PeerFault::NoClosingAck},
    {"close-early", PeerFault::CloseEarly},
    {"answer-late", PeerFault::AnswerLate},
    {"trickle", PeerFault::Trickle},
};

// A stream socket may take only part of the data, so this loops until the rest has gone.
// MSG_NOSIGNAL makes a link closed by the host return an error instead of raising SIGPIPE, which
// would end the test program.
bool WriteAll(int link, const void* bytes, size_t count) {
    const char* next = static_cast<const char*>(bytes);
    while (count > 0) {
        const ssize_t sent = send(link, next, count, MSG_NOSIGNAL);
        if (sent <= 0 && errno != EINTR) {
            return false;
        }
        if (sent > 0) {
            next += sent;
            count -= static_cast<size_t>(sent);
        }
    }
    return true;
}

bool WriteText(int link, const std::string& text) {
    return WriteAll(link, text.data(), text.size());
}

}  // namespace

bool ParsePeerFault(const std::string& name, PeerFault& fault) {
    for (const auto& f : faultNames) {
        if (name == f.name) {
            fault = f.fault;
            return true;
        }
    }
    return false;
}

// On failure listener_ stays or becomes -1 and no thread starts, so Listening() is false and the
// destructor has only the pipe to close.
RecorderPeer::RecorderPeer(PeerFault fault, int port) : fault_(fault) {
    if (pipe(wake_) != 0) {
        wake_[0] = wake_[1] = -1;
        return;
    }
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    // getsockname overwrites address with the bound one, which is how port 0 turns into the number
    // the system picked.
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(listener_, 4) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        if (listener_ >= 0) {
            close(listener_);
        }
        listener_ = -1;
        return;
    }
    port_ = ntohs(address.sin_port);
    // Started last, because Run uses the pipe and the listener at once.
    thread_ = std::thread(&RecorderPeer::Run, this);
}

RecorderPeer::~RecorderPeer() {
    if (wake_[1] >= 0) {
        // The byte is never read, so the pipe stays readable and each later poll sees the stop
        // too, however deep in a transfer the thread is.
        const char stop = 1;
        while (write(wake_[1], &stop, 1) < 0 && errno == EINTR) {
        }
    }
    if (thread_.joinable()) {
        // The thread must be gone before the descriptors it polls are closed.
        thread_.join();
    }
    for (int fd : {listener_, wake_[0], wake_[1]}) {
        if (fd >= 0) {
            close(fd);
        }
    }
}

std::string RecorderPeer::Address() const {
    return "127.0.0.1:" + std::to_string(port_);
}

void RecorderPeer::SetLines(int lines) {
    const std::lock_guard<std::mutex> lock(mutex_);
    lines_ = lines;
}

void RecorderPeer::SetReply(const std::string& text) {
    const std::lock_guard<std::mutex> lock(mutex_);
    reply_ = text;
}

void RecorderPeer::SetDelay(double seconds) {
    const std::lock_guard<std::mutex> lock(mutex_);
    delay_ = seconds;
}

std::vector<std::string> RecorderPeer::Commands() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return commands_;
}

std::vector<uint8_t> RecorderPeer::Frame(int number) const {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto found = frames_.find(number);
    return found == frames_.end() ? std::vector<uint8_t>() : found->second;
}

int RecorderPeer::Logins() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return logins_;
}

// Counts connections ended since construction, refused ones and failed logins included. It returns
// at once if enough have ended already, and false when the time runs out.
bool RecorderPeer::WaitForSessions(int count, double seconds) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return ended_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return sessions_ >= count; });
}

std::vector<uint8_t> RecorderPeer::PatternLine(int line) {
    std::vector<uint8_t> bytes(LineBytes);
    for (int pair = 0; pair < LineBytes / 4; ++pair) {
        uint8_t* p = &bytes[4 * pair];
        p[0] = static_cast<uint8_t>(128 + (line % 64) - 32);
        p[1] = static_cast<uint8_t>(16 + (pair + line) % 220);
        p[2] = static_cast<uint8_t>(128 - (pair % 64) + 32);
        p[3] = static_cast<uint8_t>(16 + (pair + 2 * line) % 220);
    }
    return bytes;
}

void RecorderPeer::Run() {
    for (;;) {
        pollfd waits[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (poll(waits, 2, -1) < 0 && errno != EINTR) {
            return;
        }
        // Checked before the listener, so a stop wins over a waiting connection. After an
        // interrupted poll both revents are still 0 and the loop polls again.
        if (waits[1].revents) {
            return;
        }
        if (!waits[0].revents) {
            continue;
        }
        const int link = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (link < 0) {
            continue;
        }
        if (fault_ != PeerFault::Refuse) {
            const int on = 1;
            setsockopt(link, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
            Serve(link);
        }
        close(link);
        const std::lock_guard<std::mutex> lock(mutex_);
        // Counted after the close, so a test woken by this finds the link already closed on this
        // side.
        ++sessions_;
        ended_.notify_all();
    }
}

void RecorderPeer::Serve(int link) {
    std::string line;
    if (!ReadLine(link, line) || line != "login") {
        return;
    }
    if (fault_ == PeerFault::SilentLogin) {
        WaitClosed(link);
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        ++logins_;
    }
    if (!WriteText(link, "ready\n")) {
        return;
    }
    while (ReadLine(link, line)) {
        std::string reply;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            // Recorded before any answer is sent, so a host that has its answer will find the
            // command in Commands().
            commands_.push_back(line);
            reply = reply_;
        }
        const bool reading = line.rfind("recv ", 0) == 0;
        if (reading || line.rfind("send ", 0) == 0) {
            // Both prefixes are five characters long, so the number starts at offset 5: "recv 12"
            // gives 12. Text without a leading number gives 0.
            Transfer(link, reading, std::atoi(line.c_str() + 5));
            // Under the other faults, Trickle included, the connection ends after one transfer.
            if (fault_ != PeerFault::None && fault_ != PeerFault::AnswerLate) {
                return;
            }
        } else if (line == "w" && (!Pause(fault_ == PeerFault::AnswerLate ? delay_ : 0) || !WriteText(link, reply))) {
            return;
        }
    }
}

void RecorderPeer::Transfer(int link, bool toHost, int number) {
    int lines = 0;
    double delay = 0;
    double lineDelay = 0;
    std::vector<uint8_t> recorded;
    {
        // Settings are copied once, so a change made by the test during a transfer applies from
        // the next one.
        const std::lock_guard<std::mutex> lock(mutex_);
        lines = lines_;
        delay = fault_ == PeerFault::AnswerLate ? delay_ : 0;
        lineDelay = fault_ == PeerFault::Trickle ? delay_ : 0;
        const auto found = frames_.find(number);
        // A kept frame is replayed only if its size fits the present line count. One of 486 lines
        // has 699840 bytes; after SetLines(576) it no longer fits and the pattern is sent instead.
        if (toHost && found != frames_.end() && found->second.size() == static_cast<size_t>(lines) * LineBytes) {
            recorded = found->second;
        }
    }
    const uint8_t ack = 'A';
    if (!Pause(delay) || !WriteAll(link, &ack, 1)) {
        return;
    }
    std::vector<uint8_t> frame;
    for (int i = 0; i < lines; ++i) {
        if (i == lines / 2 && fault_ == PeerFault::StopMidFrame) {
            WaitClosed(link);
            return;
        }
        if ((i == lines / 2 && fault_ == PeerFault::CloseEarly) || !Pause(lineDelay)) {
            return;
        }
        std::vector<uint8_t> bytes = !toHost            ? std::vector<uint8_t>(LineBytes)
                                     : recorded.empty() ? PatternLine(i)
                                                        : std::vector<uint8_t>(recorded.begin() + i * LineBytes,
                                                                               recorded.begin() + (i + 1) * LineBytes);
        if (!(toHost ? WriteAll(link, bytes.data(), bytes.size()) : ReadAll(link, bytes.data(), bytes.size()))) {
            return;
        }
        frame.insert(frame.end(), bytes.begin(), bytes.end());
    }
    // Reached only when every line has arrived, so a broken transfer leaves an earlier frame of
    // that number in place. Storing comes before the closing acknowledgement, so a host that has
    // received it can rely on Frame().
    if (!toHost) {
        const std::lock_guard<std::mutex> lock(mutex_);
        frames_[number] = frame;
    }
    if (fault_ == PeerFault::NoClosingAck) {
        WaitClosed(link);
        return;
    }
    WriteAll(link, &ack, 1);
}

bool RecorderPeer::Pause(double seconds) const {
    if (seconds <= 0) {
        return true;
    }
    pollfd wake{wake_[0], POLLIN, 0};
    // A timeout returns 0 and means the full pause passed; a readable pipe ends it early with
    // false. 1.5 seconds becomes 1500 ms, and less than a millisecond becomes no wait.
    return poll(&wake, 1, static_cast<int>(seconds * 1000)) == 0;
}

// False when the host closes, an error occurs or the peer is stopping; bytes read until then are
// in the buffer but not reported. Polling first keeps recv from blocking where a stop could not
// reach it.
bool RecorderPeer::ReadAll(int link, uint8_t* bytes, size_t count) const {
    while (count > 0) {
        pollfd waits[2] = {{link, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (poll(waits, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (waits[1].revents) {
            return false;
        }
        const ssize_t got = recv(link, bytes, count, 0);
        if (got == 0 || (got < 0 && errno != EINTR)) {
            return false;
        }
        if (got > 0) {
            bytes += got;
            count -= static_cast<size_t>(got);
        }
    }
    return true;
}

// Reads single bytes so that frame data following a command stays in the socket for Transfer. The
// newline is dropped, and a line may have up to 257 characters; one more ends the connection.
bool RecorderPeer::ReadLine(int link, std::string& line) const {
    line.clear();
    uint8_t c = 0;
    while (ReadAll(link, &c, 1)) {
        if (c == '\n') {
            return true;
        }
        if (line.size() > 256) {
            return false;
        }
        line += static_cast<char>(c);
    }
    return false;
}

// Keeps the link open but silent until the host gives up or the peer stops. Incoming bytes are
// discarded, so a host still sending its frame isn't held up by a full buffer.
void RecorderPeer::WaitClosed(int link) const {
    uint8_t discard[LineBytes];
    for (;;) {
        pollfd waits[2] = {{link, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if ((poll(waits, 2, -1) < 0 && errno != EINTR) || waits[1].revents) {
            return;
        }
        // The 1 stands for "nothing to read yet" and keeps the loop going.
        const ssize_t got = waits[0].revents ? recv(link, discard, sizeof(discard), 0) : 1;
        if (got == 0 || (got < 0 && errno != EINTR)) {
            return;
        }
    }
}
