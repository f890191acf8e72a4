// Wave output on a null device: each open output has a thread that marks its written blocks done
// as the platform's clock passes their ends. The outputs' state lives under the kernel's one wait
// lock, so that a test moving the clock wakes them as it wakes every other wait.
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <thread>

#include "handle_table.h"
#include "headless_multimedia.h"
#include "kernel/waitable.h"

namespace headless {
namespace {

// The header stays the caller's memory and is only pointed to, so it must live until it is marked
// done. Ends are absolute byte positions, so each block's end is the previous one's plus its
// length.
struct Queued {
    WAVEHDR* header;
    uint64_t end;  // the position at which the block has played
};

// Shared between the waveOut calls and the output's own player thread. The queue, the position,
// the anchor pair and the three flags are read and written under syncMutex() once the thread runs;
// format is set before that and does not change.
struct WaveOutput {
    WAVEFORMATEX format{};
    std::deque<Queued> queue;
    uint64_t position = 0;  // bytes played since the open or the last reset
    // While blocks play: the position at anchorTime, from which the clock counts on.
    uint64_t anchorTime = 0;
    // The position is always worked out afresh from this pair, not added to at each step, so
    // rounding losses do not pile up over many wake-ups.
    uint64_t anchorBytes = 0;
    bool paused = false;
    // Tells the player that its wake-up time may be out of date; set by wake() and cleared by the
    // player after its wait.
    bool changed = false;
    bool closing = false;
    std::thread player;
};

HandleTable<WaveOutput, HWAVEOUT>& outputs()
{
    // Allocated once and never freed, so that the table outlives static destruction, when player
    // threads may still be running.
    static auto* table = new HandleTable<WaveOutput, HWAVEOUT>;
    return *table;
}

std::atomic<bool> deviceMissing{false};
std::atomic<int> openOutputs{0};

DWORD flagsOf(const WAVEHDR* header)
{
    // The flags lie in memory that the caller and the player thread both use, hence the atomic
    // access. The acquire here pairs with the release in setFlags().
    return __atomic_load_n(&header->dwFlags, __ATOMIC_ACQUIRE);
}

void setFlags(WAVEHDR* header, DWORD flags)
{
    __atomic_store_n(&header->dwFlags, flags, __ATOMIC_RELEASE);
}

// Both bits change in a single store, so a reader does not see a block that is neither queued nor
// done. The read and the store are separate steps, which is why callers hold syncMutex().
void markDone(WAVEHDR* header)
{
    setFlags(header, (flagsOf(header) & ~WHDR_INQUEUE) | WHDR_DONE);
}

bool playing(const WaveOutput& output)
{
    return !output.paused && !output.queue.empty();
}

// Under syncMutex(): brings the position up to the clock and returns the blocks it has passed.
void advance(WaveOutput& output)
{
    // While paused or empty the position stands still and the anchor goes stale; restartClock()
    // has to run before the output plays again.
    if (!playing(output))
        return;
    // The 128-bit type keeps the product from overflowing on a long elapsed time. With 1000 anchor
    // bytes and 176400 bytes per second, 250 ms give 1000 + 44100 = 45100.
    const unsigned __int128 elapsed = clockNow() - output.anchorTime;
    const unsigned __int128 played =
        output.anchorBytes + elapsed * output.format.nAvgBytesPerSec / 1000;
    // A clock that leaps past the last block stops the position at that block's end, so time with
    // nothing to play is not counted.
    const uint64_t end = output.queue.back().end;
    output.position = played < end ? static_cast<uint64_t>(played) : end;
    while (!output.queue.empty() && output.queue.front().end <= output.position) {
        markDone(output.queue.front().header);
        output.queue.pop_front();
    }
}

// Under syncMutex(): the clock time at which the first queued block has played.
uint64_t nextEnd(const WaveOutput& output)
{
    if (!playing(output))
        return clockForever;
    const unsigned __int128 bytes = output.queue.front().end - output.anchorBytes;
    const unsigned __int128 rate = output.format.nAvgBytesPerSec;
    // Rounded up because advance() rounds down. For 100 bytes at 44100 per second the end lies at
    // 2.27 ms: waking at 2 ms would find only 88 bytes played and leave the thread waiting for a
    // time already reached, while 3 ms finds the block done.
    return output.anchorTime + static_cast<uint64_t>((bytes * 1000 + rate - 1) / rate);
}

// Body of the player thread. Each pass settles the blocks already passed, then waits for the first
// remaining end or for a change. The raw pointer holds because waveOutClose() keeps its reference
// until the thread is joined.
void play(WaveOutput* output)
{
    std::unique_lock<std::mutex> lock(syncMutex());
    while (!output->closing) {
        advance(*output);
        waitUntil(lock, nextEnd(*output), [output] { return output->changed || output->closing; });
        output->changed = false;
    }
}

void wake(WaveOutput& output)
{
    output.changed = true;
    syncChanged().notify_all();
}

// Call this only with the position up to date, after advance() or while nothing plays; bytes
// played since the old anchor would otherwise be lost.
void restartClock(WaveOutput& output)
{
    output.anchorTime = clockNow();
    output.anchorBytes = output.position;
}

bool playable(const WAVEFORMATEX& format)
{
    // The nonzero rate and block size are needed later as divisors in nextEnd() and
    // waveOutGetPosition().
    return format.wFormatTag == WAVE_FORMAT_PCM && format.nChannels && format.nSamplesPerSec &&
           format.nBlockAlign && format.nAvgBytesPerSec;
}

}  // namespace

void SetWaveDeviceMissing(bool missing)
{
    // Affects the device count and new opens only; outputs already open go on playing.
    deviceMissing = missing;
}

int OpenWaveOutputs()
{
    return openOutputs;
}

}  // namespace headless

using headless::outputs;
using headless::syncMutex;

UINT waveOutGetNumDevs()
{
    return headless::deviceMissing ? 0 : 1;
}

MMRESULT waveOutOpen(LPHWAVEOUT waveOut, UINT device, LPCWAVEFORMATEX format, DWORD_PTR callback,
                     DWORD_PTR, DWORD flags)
{
    if (!waveOut || !format)
        return MMSYSERR_INVALPARAM;
    if (headless::deviceMissing)
        return MMSYSERR_NODRIVER;
    if (device != WAVE_MAPPER && device != 0)
        return MMSYSERR_BADDEVICEID;
    // No callback is supported, so a caller learns that a block has finished from WHDR_DONE in its
    // header.
    if (flags != CALLBACK_NULL || callback)
        return MMSYSERR_INVALFLAG;
    if (!headless::playable(*format))
        return WAVERR_BADFORMAT;
    auto output = std::make_shared<headless::WaveOutput>();
    output->format = *format;
    // The format must be in place before this line, as the thread may read it at once. With an
    // empty queue the thread waits at clockForever until something wakes it.
    output->player = std::thread(headless::play, output.get());
    *waveOut = outputs().add(output);
    ++headless::openOutputs;
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutClose(HWAVEOUT waveOut)
{
    std::shared_ptr<headless::WaveOutput> output;
    {
        std::lock_guard<std::mutex> lock(syncMutex());
        output = outputs().get(waveOut);
        if (!output)
            return MMSYSERR_INVALHANDLE;
        // Settles blocks whose time has come but which the player has not yet marked, so that they
        // do not make the close fail.
        headless::advance(*output);
        if (!output->queue.empty())
            return WAVERR_STILLPLAYING;
        // Removed under the lock, so a second close of the same handle gets MMSYSERR_INVALHANDLE
        // and the thread is joined once.
        outputs().remove(waveOut);
        output->closing = true;
        headless::syncChanged().notify_all();
    }
    // Joined after the lock is released: the player needs syncMutex() to see closing and leave its
    // loop, so joining inside the block would deadlock.
    output->player.join();
    --headless::openOutputs;
    return MMSYSERR_NOERROR;
}

namespace {

// Prepared or not: a block still queued keeps what it is.
MMRESULT MarkPrepared(HWAVEOUT waveOut, LPWAVEHDR header, UINT size, bool prepared)
{
    if (!outputs().get(waveOut))
        return MMSYSERR_INVALHANDLE;
    if (!header || size < sizeof(WAVEHDR))
        return MMSYSERR_INVALPARAM;
    std::lock_guard<std::mutex> lock(syncMutex());
    const DWORD flags = headless::flagsOf(header);
    if (flags & WHDR_INQUEUE)
        return WAVERR_STILLPLAYING;
    headless::setFlags(header, prepared ? flags | WHDR_PREPARED : flags & ~WHDR_PREPARED);
    return MMSYSERR_NOERROR;
}

}  // namespace

MMRESULT waveOutPrepareHeader(HWAVEOUT waveOut, LPWAVEHDR header, UINT size)
{
    return MarkPrepared(waveOut, header, size, true);
}

MMRESULT waveOutUnprepareHeader(HWAVEOUT waveOut, LPWAVEHDR header, UINT size)
{
    return MarkPrepared(waveOut, header, size, false);
}

MMRESULT waveOutWrite(HWAVEOUT waveOut, LPWAVEHDR header, UINT size)
{
    auto output = outputs().get(waveOut);
    if (!output)
        return MMSYSERR_INVALHANDLE;
    if (!header || size < sizeof(WAVEHDR))
        return MMSYSERR_INVALPARAM;
    std::lock_guard<std::mutex> lock(syncMutex());
    const DWORD flags = headless::flagsOf(header);
    if (!(flags & WHDR_PREPARED))
        return WAVERR_UNPREPARED;
    if (flags & WHDR_INQUEUE)
        return WAVERR_STILLPLAYING;
    // Blocks that have run out leave the queue first; the new one then starts from now, not behind
    // an end already in the past.
    headless::advance(*output);
    if (output->queue.empty())
        headless::restartClock(*output);
    // From position 1000 with an empty queue, a block of 500 bytes ends at 1500 and a second one
    // at 2000.
    const uint64_t start = output->queue.empty() ? output->position : output->queue.back().end;
    // Marked as queued before the next advance(), which may already mark the block done; the other
    // order would overwrite that.
    headless::setFlags(header, (flags & ~WHDR_DONE) | WHDR_INQUEUE);
    output->queue.push_back({header, start + header->dwBufferLength});
    // A block of length zero on an idle, unpaused output ends at the current position and is done
    // here, without waiting for the thread.
    headless::advance(*output);
    headless::wake(*output);
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutPause(HWAVEOUT waveOut)
{
    auto output = outputs().get(waveOut);
    if (!output)
        return MMSYSERR_INVALHANDLE;
    std::lock_guard<std::mutex> lock(syncMutex());
    // Has to come before paused is set, since advance() does nothing on a paused output and the
    // bytes played so far would be lost.
    headless::advance(*output);
    output->paused = true;
    headless::wake(*output);
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutRestart(HWAVEOUT waveOut)
{
    auto output = outputs().get(waveOut);
    if (!output)
        return MMSYSERR_INVALHANDLE;
    std::lock_guard<std::mutex> lock(syncMutex());
    // An output that is already running is left alone: a new anchor without advance() would drop
    // the bytes played since the old one.
    if (output->paused) {
        output->paused = false;
        headless::restartClock(*output);
        headless::wake(*output);
    }
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutReset(HWAVEOUT waveOut)
{
    auto output = outputs().get(waveOut);
    if (!output)
        return MMSYSERR_INVALHANDLE;
    std::lock_guard<std::mutex> lock(syncMutex());
    for (const auto& queued : output->queue)
        headless::markDone(queued.header);
    output->queue.clear();
    // The anchor may stay stale, because the next write finds an empty queue and restarts the
    // clock. A paused output stays paused.
    output->position = 0;
    headless::wake(*output);
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutGetPosition(HWAVEOUT waveOut, LPMMTIME time, UINT size)
{
    auto output = outputs().get(waveOut);
    if (!output)
        return MMSYSERR_INVALHANDLE;
    if (!time || size < sizeof(MMTIME))
        return MMSYSERR_INVALPARAM;
    std::lock_guard<std::mutex> lock(syncMutex());
    headless::advance(*output);
    const WAVEFORMATEX& format = output->format;
    const uint64_t bytes = output->position;
    switch (time->wType) {
    case TIME_MS:
        // At 176400 bytes per second, 44100 bytes give 250 ms. Results beyond 32 bits keep their
        // low part.
        time->u.ms = static_cast<DWORD>(bytes * 1000 / format.nAvgBytesPerSec);
        break;
    case TIME_SAMPLES:
        time->u.sample = static_cast<DWORD>(bytes / format.nBlockAlign);
        break;
    default:
        // Any other unit is answered in bytes, and the changed type tells the caller so.
        time->wType = TIME_BYTES;
        time->u.cb = static_cast<DWORD>(bytes);
    }
    return MMSYSERR_NOERROR;
}
