/*
 * Talks to a device over a non-blocking TCP socket, with waits on the socket bounded by deadlines
 * on a steady clock. InitComm has to come before rlogin, which parses the address, connects and
 * exchanges a login line; Send and Receive then move exact byte counts until Disconnect. Failures
 * come back as non-zero codes, with most of them also passed to Report. The socket and the
 * optional transfer limit live in the caller's ConnectionInfo, while the time scale is shared by
 * the whole process.
 */
#include "tcpcomm.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "devicetime.h"

namespace {

// Multiplies the length of waits, so 0.01 turns 5 seconds into 50 milliseconds. Deadlines already
// computed are not affected by a change.
std::atomic<double> timeScale{1.0};

double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The end of a wait of `seconds`, bounded by the connection's transfer limit.
double DeadlineOf(const ConnectionInfo* connection, float seconds) {
    // A wait of zero or less ends now, which turns it into a single check of the socket.
    const double end = Now() + (seconds > 0 ? seconds * timeScale.load() : 0.0);
    // A connection deadline of 0 means that no limit is set.
    return connection->deadline > 0 && connection->deadline < end ? connection->deadline : end;
}

// Waits for `events` on the socket until `deadline`: true when they came.
bool WaitFor(int socket, short events, double deadline) {
    for (;;) {
        const double left = deadline - Now();
        pollfd entry{socket, events, 0};
        // Rounds up to whole milliseconds: with 0.4 ms left it waits 1 ms, where plain truncation
        // would give 0 and end the wait early.
        const int result = poll(&entry, 1, left > 0 ? static_cast<int>(left * 1000.0 + 0.999) : 0);
        // poll also returns a positive count for an error or hang-up, so true does not promise
        // success; the caller's next socket call shows which it was.
        if (result > 0) {
            return true;
        }
        // Only an interrupted poll is repeated, and the time left is computed afresh, so signals
        // do not prolong the wait.
        if (result == 0 || errno != EINTR) {
            return false;
        }
    }
}

// Splits "name[:port]"; false for an empty name or a port that is not a number in range.
bool SplitAddress(const char* address, std::string& name, std::string& port) {
    // The length is bounded by the array, so a host that fills it without a terminator is not read
    // past its end.
    const std::string text(address, strnlen(address, sizeof(ConnectionInfo::host)));
    const size_t colon = text.rfind(':');
    name = text.substr(0, colon);
    port = colon == std::string::npos ? std::to_string(DefaultDevicePort) : text.substr(colon + 1);
    // At most five digits get through, so strtol cannot overflow; the range test below then
    // refuses 0 and values such as 70000.
    if (name.empty() || port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    const long number = std::strtol(port.c_str(), nullptr, 10);
    return number > 0 && number < 65536;
}

// A connected non-blocking socket to the address, or -1.
int Connect(const std::string& name, const std::string& port, double deadline) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(name.c_str(), port.c_str(), &hints, &found) != 0) {
        return -1;
    }
    int connected = -1;
    // Tries the resolved addresses in turn until one connects. They share one deadline, so a slow
    // address leaves less time for the next.
    for (addrinfo* a = found; a && connected < 0; a = a->ai_next) {
        const int s = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (s < 0) {
            continue;
        }
        int error = 0;
        socklen_t size = sizeof(error);
        // A non-blocking connect usually answers EINPROGRESS. Becoming writable only means that
        // the attempt has ended; SO_ERROR tells whether it succeeded.
        if ((connect(s, a->ai_addr, a->ai_addrlen) == 0 ||
             (errno == EINPROGRESS && WaitFor(s, POLLOUT, deadline) &&
              getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0))) {
            // Commands are short lines each waiting for an answer: no coalescing delay.
            const int on = 1;
            setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
            connected = s;
        } else {
            close(s);
        }
    }
    freeaddrinfo(found);
    return connected;
}

}  // namespace

namespace standin {

void SetDeviceTimeScale(double scale) {
    timeScale = scale;
}

double DeviceTimeScale() {
    return timeScale;
}

}  // namespace standin

// Forgets the socket without closing it, so an open link must go through Disconnect first. This
// also makes it fit for a struct that was never initialised. The address is cleared too and has to
// be set again.
void ResetConnection(ConnectionInfo* connection) {
    std::memset(connection->host, 0, sizeof(connection->host));
    connection->socket = -1;
    connection->deadline = 0;
}

tcCOMM::~tcCOMM() = default;

BOOL tcCOMM::InitComm(HWND) {
    ready = 1;
    return TRUE;
}

void tcCOMM::CloseComm() {
    ready = 0;
}

void tcCOMM::Report(int type, const char* format, ...) {
    // Failures are counted even when no handler is set or reporting is off.
    ++errorCount;
    if (!handler_ || !reportErrors) {
        return;
    }
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    // Longer messages are cut to 511 characters and the terminator.
    std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    handler_(type, text);
}

TCPcomm::~TCPcomm() = default;

// Returns 0 when logged in, 1 without a connection or an initialised library, 2 for a bad address,
// 3 when no connection is made and 4 when the login exchange fails.
int TCPcomm::rlogin(ConnectionInfo* connection) {
    if (!connection || !ready) {
        Report(TCERR_ERROR, "login without an initialised library");
        return 1;
    }
    // Closes an earlier link, so on entry the socket must be negative or a descriptor this
    // connection owns.
    Disconnect(connection);
    std::string name;
    std::string port;
    if (!SplitAddress(connection->host, name, port)) {
        Report(TCERR_ERROR, "bad device address \"%.259s\"", connection->host);
        return 2;
    }
    // Connecting, sending and receiving each get their own LoginSeconds, unless the connection's
    // transfer limit ends sooner.
    connection->socket = Connect(name, port, DeadlineOf(connection, LoginSeconds));
    if (connection->socket < 0) {
        Report(TCERR_ERROR, "cannot connect to %s port %s", name.c_str(), port.c_str());
        return 3;
    }
    static const char login[] = "login\n";
    static const char accepted[] = "ready\n";
    // Sized without the terminator, so exactly the six bytes of the answer are read and whatever
    // follows stays in the socket for the next Receive.
    char answer[sizeof(accepted) - 1] = {};
    if (Send(connection, login, sizeof(login) - 1, LoginSeconds) != 0 ||
        Receive(connection, answer, sizeof(answer), LoginSeconds) != 0 ||
        std::memcmp(answer, accepted, sizeof(answer)) != 0) {
        Report(TCERR_ERROR, "%s did not accept the login", name.c_str());
        Disconnect(connection);
        return 4;
    }
    return 0;
}

// Returns 0 once all bytes are handed to the socket, 1 without a connection, 2 on a socket error
// and 3 on a timeout. After 2 or 3 a part may already be sent, and the link stays open until the
// caller closes it.
int TCPcomm::Send(ConnectionInfo* connection, const void* bytes, int length, float seconds) {
    if (!connection || connection->socket < 0 || length < 0) {
        Report(TCERR_ERROR, "send without a connection");
        return 1;
    }
    const double deadline = DeadlineOf(connection, seconds);
    const char* next = static_cast<const char*>(bytes);
    int left = length;
    while (left > 0) {
        // MSG_NOSIGNAL makes a send to a closed peer fail with an error; otherwise SIGPIPE could
        // end the process.
        const ssize_t sent = ::send(connection->socket, next, left, MSG_NOSIGNAL);
        if (sent > 0) {
            next += sent;
            left -= static_cast<int>(sent);
        } else if (sent < 0 && errno != EAGAIN && errno != EINTR) {
            Report(TCERR_ERROR, "send failed: %s", std::strerror(errno));
            return 2;
        } else if (sent < 0 && errno == EAGAIN && !WaitFor(connection->socket, POLLOUT, deadline)) {
            Report(TCERR_WARNING, "send timed out after %d of %d bytes", length - left, length);
            return 3;
        }
    }
    return 0;
}

// Returns 0 when the buffer holds all length bytes, 1 without a connection, 2 when the link closed
// or failed and 3 on a timeout. Bytes that came before a failure stay in the buffer and are
// counted in received, so a caller can still use a short reply.
int TCPcomm::Receive(ConnectionInfo* connection, void* buffer, int length, float seconds, int* received) {
    int got = 0;
    if (received) {
        *received = 0;
    }
    if (!connection || connection->socket < 0 || length < 0) {
        Report(TCERR_ERROR, "receive without a connection");
        return 1;
    }
    const double deadline = DeadlineOf(connection, seconds);
    char* next = static_cast<char*>(buffer);
    int result = 0;
    while (got < length) {
        // Reads before waiting, so bytes already queued are delivered even when seconds is 0.
        const ssize_t read = ::recv(connection->socket, next + got, length - got, 0);
        if (read > 0) {
            got += static_cast<int>(read);
        } else if (read == 0) {
            Report(TCERR_ERROR, "the device closed the link after %d of %d bytes", got, length);
            result = 2;
            break;
        } else if (errno != EAGAIN && errno != EINTR) {
            Report(TCERR_ERROR, "receive failed: %s", std::strerror(errno));
            result = 2;
            break;
        } else if (errno == EAGAIN && !WaitFor(connection->socket, POLLIN, deadline)) {
            // A call with no wait is a poll, where finding nothing is normal, so it returns 3
            // without a report.
            if (seconds > 0) {
                Report(TCERR_WARNING, "receive timed out after %d of %d bytes", got, length);
            }
            result = 3;
            break;
        }
    }
    if (received) {
        *received = got;
    }
    return result;
}

int TCPcomm::Disconnect(ConnectionInfo* connection) {
    if (!connection || connection->socket < 0) {
        return 1;
    }
    close(connection->socket);
    connection->socket = -1;
    return 0;
}

// Fixes a point in time that bounds later waits on this connection, however many calls they are
// spread over. Zero or less lifts the limit.
void TCPcomm::LimitTransfer(ConnectionInfo* connection, float seconds) {
    connection->deadline = seconds > 0 ? Now() + seconds * timeScale.load() : 0;
}

// The caller owns the returned object; a kind other than 1 gives null.
TCPcomm* gcommCreate(int kind) {
    return kind == 1 ? new TCPcomm : nullptr;
}
