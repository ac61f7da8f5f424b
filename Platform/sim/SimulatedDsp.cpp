/*
 * Plays the DSP's side of the host link. Releasing the reset line starts a load, the image
 * transfers build the program, and from then on each host frame is answered by the program or,
 * without one, by the frame handler. Answers are not sent directly: they wait in m_outgoing while
 * m_edges holds the handshake changes that announce them, which pump() applies on the host's
 * receive thread and read() follows. m_lock guards the shared state, and functions ending in
 * Locked expect it to be held.
 */
#include "sim/SimulatedDsp.h"

#include <cstring>

#include "pio/PioController.h"
#include "settings/HostSettings.h"
#include "sim/Board.h"
#include "sim/BoardLines.h"
#include "sim/BootImage.h"
#include "sim/SimBrisantServer.h"
#include "sim/SimDspAudio.h"
#include "sim/SimDspProgram.h"
#include "sim/SimMeterReadings.h"

namespace Platform {
namespace {

// The lowest bit comes out highest: 0x01 becomes 0x80 and 0x16 becomes 0x68.
uint8_t reverseBits(uint8_t b)
{
    uint8_t r = 0;
    for (int i = 0; i < 8; ++i) {
        r = static_cast<uint8_t>((r << 1) | ((b >> i) & 1));
    }
    return r;
}

// Counts payload bytes, without the four-byte length word in front.
constexpr std::size_t kMaxFrame = 128;

} // namespace

SimulatedDsp::SimulatedDsp() : SimulatedDsp(Options()) {}

SimulatedDsp::SimulatedDsp(const Options& options) : m_options(options)
{
    auto server = std::make_shared<SimBrisantServer>();
    server->attachAudio(std::make_shared<SimDspAudio>(simRoomFile(), &SimDspAudio::Clock::now, simAmpKnobFile()));
    const std::string meterFile = simDspMeterFile();
    if (!meterFile.empty()) {
        server->steerMeters(
            [readings = SimMeterReadings(meterFile)](const std::string& path, int32_t row, int32_t column) {
                return readings.reading(path, row, column);
            });
    }
    // The handler shares ownership of the server, which keeps it alive after the constructor
    // returns.
    m_handler = [server](const std::vector<uint8_t>& frame) { return server->answer(frame); };
    // Skips the boot: the lines look as they do after a good load, but there is no program, so
    // frames go to m_handler.
    if (options.running) {
        m_state = State::Running;
        board().pioA().driveInput(BoardLine::kDspResetOut, true);
        board().pioA().driveInput(BoardLine::kDspHandshake, false);
    } else {
        std::lock_guard<std::mutex> guard(m_lock);
        enterResetLocked();
    }
    // Registered only once state and lines are set, because other threads may call in from here
    // on.
    m_watcher = board().pioA().addWatcher([this](uint32_t changed, uint32_t levels) { onLines(changed, levels); });
    m_idleHook = board().interrupts().addIdleHook(kPioInterrupt, [this] { pump(); });
    board().spi().attach(options.path, options.chipSelect, this);
}

SimulatedDsp::~SimulatedDsp()
{
    // Off the board first, so no transfer or line change reaches it any more.
    board().spi().detach(m_options.path, m_options.chipSelect);
    board().pioA().removeWatcher(m_watcher);
    board().interrupts().removeIdleHook(m_idleHook); // returns once no pump runs
}

void SimulatedDsp::holdFrameEnd(bool hold)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_holdEnd = hold;
        m_changed.notify_all();
    }
    applyEdgesSoon(); // a released frame end is due now
}

void SimulatedDsp::setFrameHandler(FrameHandler handler)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_handler = std::move(handler);
}

// Reset lines are driven from the watcher's thread; the PIO controller calls
// watchers outside its lock, so driving lines here is safe.
void SimulatedDsp::enterResetLocked()
{
    // Drops the program and every frame under way. The boot error and the list of image transfers
    // stay readable until the reset line is released.
    m_state = State::Reset;
    m_program.reset();
    m_image.clear();
    m_edges.clear();
    m_lastEdge = Edge::None;
    m_outgoing.clear();
    board().pioA().driveInput(BoardLine::kDspResetOut, false);
    board().pioA().driveInput(BoardLine::kDspHandshake, true);
    m_changed.notify_all();
}

void SimulatedDsp::onLines(uint32_t changed, uint32_t levels)
{
    // Left before locking: this class drives its own lines with m_lock held, and a watcher call
    // for those must not lock again.
    if ((changed & BoardLine::kDspReset) == 0) {
        return;
    }
    std::lock_guard<std::mutex> guard(m_lock);
    if ((levels & BoardLine::kDspReset) == 0) {
        enterResetLocked();
        return;
    }
    // Only a release out of reset starts a load; a high level reported in any other state changes
    // nothing.
    if (m_state == State::Reset) {
        m_state = State::Loading;
        m_bootError.clear();
        m_imageTransfers.clear();
        board().pioA().driveInput(BoardLine::kDspResetOut, true);
        m_changed.notify_all();
    }
}

void SimulatedDsp::finishImageLocked()
{
    // Reversed in place, so image() returns the bytes as sent while loading and the reversed ones
    // afterwards.
    for (auto& b : m_image) {
        b = reverseBits(b);
    }
    // An empty error text is the mark of success. It is tested again after the loader, which can
    // fail an image that passed the check.
    m_bootError = BootImage::check(m_image);
    if (m_bootError.empty()) {
        m_program = loadSimDspProgram(m_image, m_bootError);
    }
    m_state = m_bootError.empty() ? State::Running : State::Failed;
    // After a failed load the handshake stays high, as the reset left it.
    if (m_state == State::Running) {
        board().pioA().driveInput(BoardLine::kDspHandshake, false);
    }
    m_changed.notify_all();
}

void SimulatedDsp::configure(uint32_t, const SpiConfig& config)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_configurations.push_back(config);
    if (m_configurations.size() > kConfigurationHistory) {
        m_configurations.pop_front();
    }
}

void SimulatedDsp::recordLocked(Event event)
{
    m_events.push_back(event);
    if (m_events.size() > kEventHistory) {
        m_events.pop_front();
    }
}

int SimulatedDsp::write(uint32_t device, const uint8_t* data, int length)
{
    std::unique_lock<std::mutex> guard(m_lock);
    // The transfer with the end flag carries data too, so it is appended before the image is
    // finished.
    if (m_state == State::Loading && (device & kMessageFlag) == 0) {
        m_imageTransfers.emplace_back(device, length);
        m_image.insert(m_image.end(), data, data + length);
        if ((device & kImageEndFlag) != 0) {
            finishImageLocked();
        }
        return length;
    }
    if (m_state == State::Running && m_program && !m_program->framed()) {
        // The copied pointer keeps the program alive through the call even if a reset drops
        // m_program meanwhile, and unlocking lets other calls in while it runs.
        const std::shared_ptr<SimDspProgram> program = m_program;
        guard.unlock();
        return program->write(device, data, length);
    }
    // The length word has its low byte first and does not count itself: 05 00 00 00 and five
    // payload bytes make a transfer of 9. An empty payload is refused.
    const uint32_t announced = length >= 4 ? data[0] | (data[1] << 8) | (data[2] << 16) | (uint32_t(data[3]) << 24) : 0;
    if (m_state != State::Running || (device & kMessageFlag) == 0 || length < 5 ||
        announced != static_cast<uint32_t>(length - 4) || announced > kMaxFrame) {
        ++m_protocolErrors;
        return -1;
    }
    recordLocked(Event::FrameIn);
    FrameHandler handler = m_handler;
    if (m_program) {
        handler = [program = m_program](const std::vector<uint8_t>& frame) { return program->answer(frame); };
    }
    // Unlocked so that a handler may call back into this object, for instance through sendFrame(),
    // without deadlock.
    guard.unlock();
    const std::vector<uint8_t> answer = handler(std::vector<uint8_t>(data + 4, data + length));
    guard.lock();
    if (answer.empty() || answer.size() > kMaxFrame) {
        ++m_protocolErrors; // ignored: the host's write is never taken
        return length;
    }
    m_edges.push_back(Edge::Raise);
    queueFrameLocked(answer, static_cast<int32_t>(answer.size()));
    guard.unlock();
    applyEdgesSoon();
    return length;
}

// Each frame takes four edges: the caller queues Raise, then come Start (down), Ready (up) and End
// (down), which leaves the line low for the next frame. The length word is passed separately and
// need not match the payload's size.
void SimulatedDsp::queueFrameLocked(const std::vector<uint8_t>& payload, int32_t lengthWord)
{
    m_outgoing.push_back({payload, lengthWord});
    m_edges.push_back(Edge::Start);
    m_edges.push_back(Edge::Ready);
    m_edges.push_back(Edge::End);
    m_changed.notify_all();
}

void SimulatedDsp::sendFrame(const std::vector<uint8_t>& payload, int32_t lengthWord)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_edges.push_back(Edge::Raise); // the line idles low: raise it before the frame's falling edge
        queueFrameLocked(payload, lengthWord);
    }
    applyEdgesSoon();
}

// Reads follow the edge just applied: after a falling edge that starts a
// frame the host reads the length word, after the rising edge the payload.
int SimulatedDsp::read(uint32_t device, uint8_t* buffer, int length)
{
    std::unique_lock<std::mutex> guard(m_lock);
    if (m_state == State::Running && m_program && !m_program->framed()) {
        const std::shared_ptr<SimDspProgram> program = m_program;
        guard.unlock();
        return program->read(device, buffer, length);
    }
    // Zeros are what the host gets for a read out of turn, and what pads a payload shorter than
    // the read.
    std::memset(buffer, 0, static_cast<std::size_t>(length));
    if (m_outgoing.empty()) {
        ++m_protocolErrors;
        return length;
    }
    const Outgoing& frame = m_outgoing.front();
    // Reading removes nothing: the frame stays in front until its End edge, so a repeated read
    // gives the same bytes.
    if (m_lastEdge == Edge::Start) {
        for (int i = 0; i < 4; ++i) {
            buffer[i] = static_cast<uint8_t>(static_cast<uint32_t>(frame.lengthWord) >> (8 * i));
        }
        recordLocked(Event::LengthRead);
    } else if (m_lastEdge == Edge::Ready) {
        const std::size_t n = std::min(frame.payload.size(), static_cast<std::size_t>(length));
        std::memcpy(buffer, frame.payload.data(), n);
        recordLocked(Event::PayloadRead);
    } else {
        ++m_protocolErrors;
    }
    return length;
}

void SimulatedDsp::driveHandshake(bool high) { board().pioA().driveInput(BoardLine::kDspHandshake, high); }

bool SimulatedDsp::edgeDueLocked() const
{
    // m_applying keeps a second edge back while pump() has the lock released. Holding the frame
    // end stops only at End, but as edges go in order, later frames wait behind it.
    return !m_applying && !m_edges.empty() && !(m_holdEnd && m_edges.front() == Edge::End);
}

// Edges are applied by the host's receive thread only, from its idle hook: a
// thread that queues a frame on the host's behalf (a writer under the host's
// own locks) would otherwise be overtaken by the receive thread it wakes and
// the two would take turns for every edge.
void SimulatedDsp::applyEdgesSoon() { board().interrupts().runIdleHooksSoon(kPioInterrupt); }

// Runs on the receive thread as it comes back to wait with nothing pending;
// one edge per pass, since the edge it applies is delivered to that thread.
void SimulatedDsp::pump()
{
    std::unique_lock<std::mutex> guard(m_lock);
    while (edgeDueLocked() && board().interrupts().hasIdleWaiter(kPioInterrupt)) {
        const Edge edge = m_edges.front();
        m_edges.pop_front();
        const bool high = edge == Edge::Raise || edge == Edge::Ready;
        if (edge == Edge::End && !m_outgoing.empty()) {
            m_outgoing.pop_front(); // the host has read all it reads of this frame
        }
        // Set before the line moves, because the host may read as soon as it sees the edge and
        // read() chooses length or payload by this value.
        m_lastEdge = edge;
        recordLocked(high ? Event::Up : Event::Down);
        m_applying = true;
        // Released so that a host woken by the edge can enter read() or write() at once.
        guard.unlock();
        driveHandshake(high);
        guard.lock();
        m_applying = false;
        m_changed.notify_all();
    }
}

SimulatedDsp::State SimulatedDsp::state() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_state;
}

bool SimulatedDsp::waitForState(State state, std::chrono::milliseconds timeout) const
{
    // Tests the state when woken, so a state that passes quickly can be missed. False means the
    // time ran out.
    std::unique_lock<std::mutex> guard(m_lock);
    return m_changed.wait_for(guard, timeout, [&] { return m_state == state; });
}

std::vector<uint8_t> SimulatedDsp::image() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_image;
}

std::shared_ptr<SimDspProgram> SimulatedDsp::program() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_program;
}

std::string SimulatedDsp::bootError() const
{
    // Empty does not prove a finished boot: the text is also cleared when a load begins.
    std::lock_guard<std::mutex> guard(m_lock);
    return m_bootError;
}

std::vector<std::pair<uint32_t, int>> SimulatedDsp::imageTransfers() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_imageTransfers;
}

std::vector<SpiConfig> SimulatedDsp::configurations() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return {m_configurations.begin(), m_configurations.end()};
}

std::vector<SimulatedDsp::Event> SimulatedDsp::events() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return {m_events.begin(), m_events.end()};
}

int SimulatedDsp::protocolErrors() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_protocolErrors;
}

bool SimulatedDsp::waitUntilQuiet(std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> guard(m_lock);
    // A held frame end stays in the queue, so this wait then runs into its timeout. The second
    // wait gets the full timeout again, and the call can last up to twice as long as asked.
    if (!m_changed.wait_for(guard, timeout, [&] { return m_edges.empty() && !m_applying; })) {
        return false;
    }
    guard.unlock();
    return board().interrupts().waitForIdleWaiter(kPioInterrupt, timeout); // the host handled the last edge
}

} // namespace Platform
