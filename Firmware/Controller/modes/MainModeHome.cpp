// The main mode's Home state: the current preset's number, bank (or edit
// mark) and name above one of four views that SELECT steps through (the
// processing chain, the dynamics meters, the analyser, the unit's
// information), and the one-second thread that keeps the IP line current.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <system_error>

#include "board/NetworkIdentity.h"
#include "fonts/Fonts.h"
#include "menus/blocks/RtaGraphParams.h"
#include "menus/utility/UtilityParams.h"
#include "menus/wizard/WizardConfigParams.h"
#include "modes/HomeMeters.h"
#include "modes/MainMode.h"
#include "widgets/GainScaleDotDecorator.h"
#include "widgets/GainScaleNumericDecorator.h"
#include "widgets/LevelMeterWidget.h"
#include "widgets/OverUnderThresholdMeter.h"
#include "widgets/ProcessingConfigGraph.h"
#include "widgets/RtaGraph.h"
#include "threads/ThreadName.h"

namespace {

// Binds model values to whichever view Home is entered in, keeps what their callbacks deliver, and
// redraws from it. onEntry_Home creates the proxies for that view, seeds its contents and starts
// the timer thread; onExit_Home destroys what the file-scope flags say was bound and joins the
// thread. Callbacks reach the Home_ handlers, which store into the meters or the graph, and
// display_Home draws the header and then one view. The timer thread shares only the IP line, the
// dirty flag and its own stop and view fields, the text and those fields each under a small mutex.
constexpr const char* kSoftwareVersion = "1.2.0.1";
constexpr int kViewProcessing = 0;
constexpr int kViewDynamics = 1;
constexpr int kViewRta = 2;
constexpr int kViewInformation = 3;

// The graph, proxies and flags below are file-scope objects, so there is one set for the whole
// program, not one per MainMode.
RtaGraph _homeRTAGraph;
CSVParam<float> svHomeLowLimiterGainReductionMeter;
CSVParam<float> svHomeMidLimiterGainReductionMeter;
CSVParam<float> svHomeHignLimiterGainReductionMeter;
CSVParam<unsigned int> svHomeCompressorThresholdMeter;
CSVParam<float> svHomeCompressorGainReductionMeter;
CSVParam<OV2::PyxString> _svDeviceName;
// Index 0 is low, 1 mid and 2 high. The object names below, the rectangles in initialize_Home and
// the band numbers given to the handlers all use this order, so it must change everywhere at once.
CSVParam<float>* const kHomeLimiterProxies[3] = {&svHomeLowLimiterGainReductionMeter,
                                                 &svHomeMidLimiterGainReductionMeter,
                                                 &svHomeHignLimiterGainReductionMeter};
const char* const kLimiterObjects[3] = {"Low Outputs Limiter", "Mid Outputs Limiter", "High Outputs Limiter"};

// Set by onEntry_Home for the bindings it makes, tested by onExit_Home.
int _subscribedToRTA = 0;
int _subscribedToDeviceName = 0;
int _subscribedToCompressor = 0;
int _subscribedToLimiter = 0;

// The scale shared by the four gain meters. The pairs are deliberately uneven: the first 5 units
// below zero take 10 on the second scale, while the last 18, from -12 to -30, take 16.
void AddScalePoints(LevelMeterWidget& meter)
{
    meter.AddReferencePoint(-30.0f, -36);
    meter.AddReferencePoint(-12.0f, -20);
    meter.AddReferencePoint(-5.0f, -10);
    meter.AddReferencePoint(0.0f, 0);
}

// Model state 0 becomes 1 and 2 becomes 3. Values above 0x7ffffffe are pinned to 0x7fffffff,
// because adding one to them as an int would overflow.
OverUnderThresholdMeter::State ThresholdState(unsigned int value)
{
    // The model's states 0 up are the indicator's 1 up.
    return static_cast<OverUnderThresholdMeter::State>(value > 0x7ffffffeu ? 0x7fffffff : static_cast<int>(value) + 1);
}

} // namespace

// --- Hooks ------------------------------------------------------------------------------

void MainMode::initialize_Home()
{
    // These are the layout values used until onConfiguration_Home finds valid ones; 4 for the
    // outputs makes DrawHomeDynamics show all three limiter rows.
    _homeNameScroll = 0;
    _homeOutputConfig = 4;
    _homeGeqConfig = 1;
    _homeInputConfig = 2;
    _subscribedToDeviceName = 0;
    _subscribedToRTA = 0;
    _subscribedToLimiter = 0;
    _subscribedToCompressor = 0;
    _homeRTAGraph.Init(&_mainWindow, 27, 63, 2);

    _homeMeters = std::make_unique<HomeMeters>();
    // Listed low, mid, high, which puts the low band on the bottom row at 55 and the high band at
    // 37, level with the labels in DrawHomeDynamics.
    const rectangle gainRects[3] = {rectangle(87, 55, 123, 61), rectangle(87, 46, 123, 52), rectangle(87, 37, 123, 43)};
    const rectangle thresholdRects[3] = {rectangle(3, 55, 23, 61), rectangle(3, 46, 23, 52), rectangle(3, 37, 23, 43)};
    for (int band = 0; band < 3; ++band) {
        GainReductionMeter& meter = _homeMeters->limiterGain[band];
        rectangle r = gainRects[band];
        auto* dots = new GainScaleDotDecorator;
        dots->Init(&meter, r, GainScaleDotDecorator::POSITION_BOTTOM);
        // The decorator is placed in the full rectangle first and then takes its share out of r,
        // so the meter must be initialised afterwards with what is left.
        dots->ReduceRectangle(r);
        meter.Init(r, LevelMeterWidget::ORIENTATION_HORIZONTAL);
        meter.AddDecorator(dots);
        AddScalePoints(meter);
        _homeMeters->limiterThreshold[band].Init(thresholdRects[band]);
    }
    GainReductionMeter& compressor = _homeMeters->compressorGain;
    rectangle r(87, 23, 123, 36);
    auto* dots = new GainScaleDotDecorator;
    auto* numbers = new GainScaleNumericDecorator;
    numbers->Init(&compressor, r, &Font3x5Font, &_mainWindow, GainScaleNumericDecorator::POSITION_BOTTOM, false);
    // The numbers claim the bottom edge first and the dots are placed in the remainder, which
    // leaves the dots between the bar and the numbers. Swapping the two blocks would swap them on
    // screen.
    numbers->ReduceRectangle(r);
    dots->Init(&compressor, r, GainScaleDotDecorator::POSITION_BOTTOM);
    dots->ReduceRectangle(r);
    compressor.Init(r, LevelMeterWidget::ORIENTATION_HORIZONTAL);
    compressor.AddDecorator(dots);
    compressor.AddDecorator(numbers);
    AddScalePoints(compressor);
    _homeMeters->compressorThreshold.Init(rectangle(3, 23, 23, 29));
}

// Turns the configuration parameters into the layout codes that the diagram and the dynamics view
// use. A parameter out of its range leaves the earlier code in place. Nothing is redrawn here: the
// diagram takes the codes up when onEntry_Home next builds it.
void MainMode::onConfiguration_Home()
{
    _homeNameScroll = 0;
    // Crossover values 0 to 4 become output codes 1 to 5, so 0 gives 1, which has a high limiter
    // only, and 3 gives 4, which has all three.
    if (CrossoverConfig.value <= 4)
        _homeOutputConfig = static_cast<int>(CrossoverConfig.value) + 1;
    if (GEQConfig.value <= 1)
        _homeGeqConfig = GEQConfig.value == 0 ? ProcessingConfigGraph::GEQ_STEREO : ProcessingConfigGraph::GEQ_DUAL_MONO;
    if (InputConfig.value <= 1)
        _homeInputConfig =
            InputConfig.value == 0 ? ProcessingConfigGraph::INPUT_STEREO : ProcessingConfigGraph::INPUT_MONO;
}

// Runs on both the entering thread and the timer thread. The text is put together in a local
// buffer, so the address lookup happens outside the lock and a reader sees either the old line or
// the new one, not a mixture.
void MainMode::BuildHomeIpLine()
{
    char line[sizeof _homeIpLine] = "IP: ";
    // The address is written straight after the four characters of the prefix; a result of 0
    // replaces the whole line.
    if (ethernet_ipaddr(line + 4) == 0)
        std::snprintf(line, sizeof line, "IP: Disconnected");
    line[sizeof line - 1] = '\0';
    std::lock_guard<std::mutex> guard(_homeIpLock);
    std::memcpy(_homeIpLine, line, sizeof line);
}

std::string MainMode::HomeIpLine() const
{
    // The timer thread may be rewriting the line, so it is copied into the returned string while
    // the lock is held.
    std::lock_guard<std::mutex> guard(_homeIpLock);
    return _homeIpLine;
}

std::string MainMode::HomeVersionLine() const
{
    // Uses the state mutex, not the IP lock, since the timer thread does not touch the version
    // text.
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    return _homeVersionLine;
}

void MainMode::onEntry_Home()
{
    _homeNameScroll = 0;
    const int view = static_cast<int>(HomeView.value);
    switch (view) {
    case kViewRta:
        // Each flag is raised before its proxy is created, so a change delivered at once already
        // passes the flag test in the meter handlers.
        _subscribedToRTA = 1;
        _homeRTAGraph.Init(&_mainWindow, 27, 63, 2);
        // Clears levels left from an earlier visit to a very low value, so old readings do not
        // linger until the first update.
        for (float& level : _rtaLevels)
            level = -120.0f;
        _svAllRtaMeters.create("Preset", "RTA", "AllMeters", true,
                               [this](OV2::PyxString text) { return OnAllRtaMetersChange(text); },
                               Junctra::SV_ASPECT_TEXT);
        break;
    case kViewInformation: {
        _subscribedToDeviceName = 1;
        _svDeviceName.create("Node", "", "DeviceName", false,
                             [this](OV2::PyxString name) { return DeviceNameChanged(name); }, Junctra::SV_ASPECT_TEXT);
        // The value the proxy holds now (never a waiting read under the lock).
        const std::string name = _svDeviceName.GetValue(false);
        // A name longer than the buffer is cut to fit and still terminated.
        std::snprintf(_deviceName, sizeof _deviceName, "%s", name.c_str());
        std::snprintf(_homeVersionLine, sizeof _homeVersionLine, "Version: %s", kSoftwareVersion);
        // The timer waits a full second before its first refresh, so the line is built here for
        // the first drawing.
        BuildHomeIpLine();
        break;
    }
    case kViewDynamics:
        _subscribedToCompressor = 1;
        _subscribedToLimiter = 1;
        for (unsigned int band = 0; band < 3; ++band)
            kHomeLimiterProxies[band]->create(
                "Preset", kLimiterObjects[band], "GainReductionMeter", true,
                [this, band](float v) { return OnLimiterGainReductionMeterChange(band, v); }, Junctra::SV_ASPECT_UNITS);
        svHomeCompressorThresholdMeter.create("Preset", "Compressor", "ThresholdMeter", true,
                                              [this](unsigned int v) { return OnCompressorThresholdMeterChange(v); },
                                              Junctra::SV_ASPECT_UNITS);
        svHomeCompressorGainReductionMeter.create("Preset", "Compressor", "GainReductionMeter", true,
                                                  [this](float v) { return OnCompressorGainReductionMeterChange(v); },
                                                  Junctra::SV_ASPECT_UNITS);
        // Before the first configuration the meters do not exist yet.
        if (_homeMeters) {
            // Shows the values the proxies hold now, without waiting for the next change. The
            // limiter thresholds come from proxies that are not created in this function, which is
            // why onExit_Home does not destroy them either.
            for (int band = 0; band < 3; ++band) {
                _homeMeters->limiterThreshold[band].SetValue(
                    ThresholdState(_svLimiterThresholdMeter[band].GetValue(false)));
                _homeMeters->limiterGain[band].SetValue(kHomeLimiterProxies[band]->GetValue(false));
            }
            _homeMeters->compressorThreshold.SetValue(ThresholdState(svHomeCompressorThresholdMeter.GetValue(false)));
            _homeMeters->compressorGain.SetValue(svHomeCompressorGainReductionMeter.GetValue(false));
        }
        break;
    // Takes the processing view and also any view number without a case of its own.
    default:
        // The diagram's layout records are process-wide: the old diagram
        // goes before the new one is built.
        _homeConfigGraph.reset();
        _homeConfigGraph = std::make_shared<ProcessingConfigGraph>();
        _homeConfigGraph->Init(rectangle(0, 24, 127, 63),
                               static_cast<ProcessingConfigGraph::InputConfig>(_homeInputConfig),
                               static_cast<ProcessingConfigGraph::OutputConfig>(_homeOutputConfig),
                               static_cast<ProcessingConfigGraph::GeqConfig>(_homeGeqConfig), &_mainWindow,
                               &Font4x5Font);
        break;
    }

    // An earlier thread must be gone before the stop flag is lowered, or it could miss the request
    // and run on. Replacing the last pointer to a std::thread that is still joinable would also
    // terminate the program.
    StopHomeTimer();
    {
        std::lock_guard<std::mutex> guard(_homeTimerLock);
        _homeTimerStop = false;
        // The thread works from this copy, so it does not have to read HomeView, which other code
        // changes.
        _homeTimerView = view;
    }
    // Without its thread Home still shows; only the IP line's refresh is lost.
    try {
        auto body = [this] { TimerCallback_Home(this); };
        // A starter, when one is set, supplies the thread in place of std::thread. The body
        // captures this, so the MainMode must outlive the thread; StopHomeTimer ends that
        // dependence by joining.
        _homeTimerThread = _homeThreadStarter ? _homeThreadStarter(body) : std::make_shared<std::thread>(body);
    } catch (const std::exception& error) {
        _homeTimerThread.reset();
        std::fprintf(stderr, "Home screen timer thread not started: %s\n", error.what());
    }
}

// Can be called when no thread is running: the null and joinable tests skip the join. On return no
// timer body that was joined here is still using this object.
void MainMode::StopHomeTimer()
{
    {
        // Setting the flag under the lock closes the gap between the thread's test of it and its
        // going to sleep; otherwise the notification could fall in between and the join would last
        // until the next deadline.
        std::lock_guard<std::mutex> guard(_homeTimerLock);
        _homeTimerStop = true;
    }
    _homeTimerWake.notify_all();
    // The thread takes neither the display nor the state mutex, so joining
    // it here with both held cannot block on them.
    if (_homeTimerThread && _homeTimerThread->joinable())
        _homeTimerThread->join();
    _homeTimerThread.reset();
}

// Goes by the flags and not by HomeView, because Home_SelectPressed may already have moved that on
// to the next view. Each flag is lowered after its proxies are destroyed, so a second call
// releases nothing twice.
void MainMode::onExit_Home()
{
    if (_subscribedToRTA != 0) {
        _svAllRtaMeters.registration.destroy();
        _subscribedToRTA = 0;
    }
    if (_subscribedToLimiter != 0) {
        for (CSVParam<float>* proxy : kHomeLimiterProxies)
            proxy->registration.destroy();
        _subscribedToLimiter = 0;
    }
    if (_subscribedToCompressor != 0) {
        svHomeCompressorThresholdMeter.registration.destroy();
        svHomeCompressorGainReductionMeter.registration.destroy();
        _subscribedToCompressor = 0;
    }
    if (_subscribedToDeviceName != 0) {
        _svDeviceName.registration.destroy();
        _subscribedToDeviceName = 0;
    }
    StopHomeTimer();
}

void MainMode::TimerCallback_Home(MainMode* mode)
{
    if (mode != nullptr)
        mode->TimerFunction_Home();
}

void MainMode::TimerFunction_Home()
{
    Platform::nameThread("home-timer");
    // Nothing may escape a thread: whatever it runs into ends the refresh.
    try {
        for (;;) {
            int view = 0;
            {
                std::unique_lock<std::mutex> lock(_homeTimerLock);
                const auto deadline = std::chrono::system_clock::now() + std::chrono::microseconds(1000000);
                // Returns true only when a stop is requested, which ends the thread; false means
                // the second has passed. The predicate also absorbs spurious wake-ups, which would
                // otherwise refresh early.
                if (_homeTimerWake.wait_until(lock, deadline, [this] { return _homeTimerStop; }))
                    return;
                // Copied while locked, and the lock is then released, so StopHomeTimer can raise
                // the flag during an address lookup. Its join still waits for that lookup to
                // finish.
                view = _homeTimerView;
            }
            // In the other views the thread just wakes each second and goes back to waiting.
            if (view == kViewInformation) {
                BuildHomeIpLine();
                _displayDirty = 1;
            }
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "Home screen timer: %s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "Home screen timer: unknown error\n");
    }
}

// --- Drawing ------------------------------------------------------------------------------

void MainMode::DrawHomeHeader()
{
    const unsigned int reported = _svCurrentPreset.GetValue(false);
    // A reported 0 is shown as preset 1, which also keeps the index q - 1 from wrapping below
    // zero.
    const unsigned int q = reported == 0 ? 1u : reported;
    // The model's presets are 1 .. 100 (76 up factory presets); a number
    // beyond them names none of the 100 names and no bank.
    const bool known = q <= 100;
    _presetNameString = known ? std::string(_svPresetName[q - 1].GetValue(false)) : std::string();
    // Limited to the largest int, so a huge reported number does not turn negative in the
    // conversion.
    _currentPreset = static_cast<int>(std::min<unsigned int>(q, 0x7fffffffu));

    _mainWindow.foreground = 0;
    _mainWindow.background = 1;
    _mainWindow.Clear(window::DRAW_NORMAL);

    char number[16];
    std::snprintf(number, sizeof number, "%u", q);
    _mainWindow.SetFont(Font7x13Font);
    _mainWindow.PutString(11, 0, number, window::JUSTIFY_CENTER, 0, window::DRAW_NORMAL);

    const char* label = nullptr;
    // The edit mark takes precedence over the bank. Unedited, preset 75 shows USER and 76 shows
    // FACT, while 101 gets no label at all.
    if (_svPresetChanged.GetValue(false) != 0)
        label = "EDIT";
    else if (q >= 76 && q <= 100)
        label = "FACT";
    else if (q >= 1 && q <= 75)
        label = "USER";
    if (label != nullptr) {
        _mainWindow.SetFont(Font3x5Font);
        unsigned int w = 0;
        unsigned int h = 0;
        _mainWindow.MeasureString(w, h, label);
        const int wi = static_cast<int>(w);
        const int hi = static_cast<int>(h);
        // Two rectangles make a box with cut corners.
        _mainWindow.Fill(rectangle(2, 14, wi + 2, hi + 13), window::DRAW_NORMAL);
        // For a label 15 wide and 5 high the rectangles are (2, 14, 17, 18) and (1, 15, 18, 17):
        // one is taller, the other wider, and the corner points such as (1, 14) belong to neither.
        _mainWindow.Fill(rectangle(1, 15, wi + 3, hi + 12), window::DRAW_NORMAL);
        // The colours are swapped to write the label inside the filled box, then swapped back for
        // the preset name.
        _mainWindow.foreground = 1;
        _mainWindow.background = 0;
        _mainWindow.PutString(w / 2 + 3, 14, label, window::JUSTIFY_CENTER, 0, window::DRAW_NORMAL);
        _mainWindow.foreground = 0;
        _mainWindow.background = 1;
    }

    _mainWindow.SetFont(Font8x16Font);
    const int length = static_cast<int>(std::min<std::size_t>(_presetNameString.size(), 0x7fffffff));
    // Home_Encoder adds steps without limits, so the offset is brought into range here, where the
    // name's length is known, and stored back so that turning the other way responds at once. With
    // a 12-letter name, 15 becomes 11. An empty name gives -1 first, which the next test raises to
    // 0.
    int s = _homeNameScroll.load();
    if (s >= length) {
        s = length - 1;
        _homeNameScroll = s;
    }
    if (s < 0) {
        s = 0;
        _homeNameScroll = s;
    }
    // Unscrolled, a long name loses its middle, so both ends stay readable; once scrolled, it
    // starts at the offset and loses its tail. The width of 103 is what remains of 128 columns
    // after the start at 25.
    const ShortenedText shown = _mainWindow.TextShorten(s > 0 ? window::SHORTEN_TAIL : window::SHORTEN_MIDDLE,
                                                        _presetNameString, static_cast<unsigned>(s), 103);
    _mainWindow.PutString(25, 3, shown.text.c_str(), window::JUSTIFY_LEFT, 0, window::DRAW_NORMAL);
}

void MainMode::DrawHomeInformation()
{
    _mainWindow.SetFont(Font7x13Font);
    // A name wider than the display is cut at its end only, with an
    // ellipsis, so that it still reads from its first letter.
    const ShortenedText name = _mainWindow.TextShorten(window::SHORTEN_TAIL, _deviceName, 0, 128);
    _mainWindow.PutString(64, 28, name.text.c_str(), window::JUSTIFY_CENTER, 0, window::DRAW_NORMAL);
    unsigned int w = 0;
    unsigned int h1 = 0;
    // Measured while the name's font is still selected, and only the height is used. Measuring
    // after the next SetFont would place the lines below by the wrong font.
    _mainWindow.MeasureString(w, h1, _homeVersionLine);
    char ipLine[sizeof _homeIpLine];
    {
        // Held only for the copy, so the timer thread is not kept waiting while text is drawn.
        std::lock_guard<std::mutex> guard(_homeIpLock);
        std::memcpy(ipLine, _homeIpLine, sizeof ipLine);
    }
    _mainWindow.SetFont(Font5x8Font);
    _mainWindow.PutString(64, h1 + 32, ipLine, window::JUSTIFY_CENTER, 0, window::DRAW_NORMAL);
    unsigned int h2 = 0;
    _mainWindow.MeasureString(w, h2, _homeVersionLine);
    // Stacks the version under the IP line: if the two fonts measure 13 and 8 high, the IP line
    // starts at 45 and the version at 55.
    _mainWindow.PutString(64, h2 + h1 + 34, _homeVersionLine, window::JUSTIFY_CENTER, 0, window::DRAW_NORMAL);
}

void MainMode::DrawHomeDynamics()
{
    _mainWindow.SetFont(Font3x5Font);
    // Output codes 4 and 5 have a mid band, and every code except 1 has a low one. Code 2
    // therefore shows the high and low rows and leaves the mid row blank.
    const bool mid = _homeOutputConfig == 4 || _homeOutputConfig == 5;
    const bool low = _homeOutputConfig != 1;
    _mainWindow.PutString(30, 23, "COMPRESSOR", window::JUSTIFY_LEFT, 0, window::DRAW_NORMAL);
    _mainWindow.PutString(30, 37, "HIGH LIMITER", window::JUSTIFY_LEFT, 0, window::DRAW_NORMAL);
    if (mid)
        _mainWindow.PutString(30, 46, "MID LIMITER", window::JUSTIFY_LEFT, 0, window::DRAW_NORMAL);
    if (low)
        _mainWindow.PutString(30, 55, "LOW LIMITER", window::JUSTIFY_LEFT, 0, window::DRAW_NORMAL);
    if (!_homeMeters)
        return;
    _homeMeters->compressorThreshold.Draw();
    _homeMeters->compressorGain.Draw();
    _homeMeters->limiterThreshold[2].Draw();
    _homeMeters->limiterGain[2].Draw();
    if (mid) {
        _homeMeters->limiterThreshold[1].Draw();
        _homeMeters->limiterGain[1].Draw();
    }
    if (low) {
        _homeMeters->limiterThreshold[0].Draw();
        _homeMeters->limiterGain[0].Draw();
    }
}

void MainMode::display_Home()
{
    DrawHomeHeader();
    switch (static_cast<int>(HomeView.value)) {
    case kViewRta:
        _mainWindow.SetFont(Font3x5Font);
        _mainWindow.PutString(64, 20, "RTA", window::JUSTIFY_CENTER, 0, window::DRAW_NORMAL);
        // Type and hold are passed on at each drawing, so a change to either parameter shows
        // without entering Home again.
        _homeRTAGraph.Rta_SetGraphType(static_cast<RtaGraph::eRtaGraphType>(RtaGraphType.value));
        _homeRTAGraph.Rta_SetGraphHold(RtaGraphHold.value);
        _homeRTAGraph.Draw();
        // Redrawn every cycle while shown.
        _displayDirty = 1;
        break;
    case kViewInformation:
        DrawHomeInformation();
        break;
    case kViewDynamics:
        DrawHomeDynamics();
        break;
    default:
        // The diagram is built only by an entry into this view, so until then just the header
        // appears.
        if (_homeConfigGraph)
            _homeConfigGraph->Draw();
        break;
    }
    _displayFlush = 1;
}

// --- Handlers -------------------------------------------------------------------------------

bool MainMode::Home_SelectPressed()
{
    // Widened to long long so that adding one cannot overflow. With a range of 0 to 3, view 3
    // gives 4, which is past the end and wraps to 0; a current value below the range also restarts
    // at the minimum.
    const long long current = static_cast<long long>(HomeView.value);
    const long long lo = static_cast<long long>(HomeView.min);
    const long long hi = static_cast<long long>(HomeView.max);
    long long next = current + 1;
    if (current < lo || next > hi)
        next = lo;
    next = std::max(lo, std::min(hi, next));
    HomeView.value = static_cast<eHomeView>(next);
    ProductSetInfo();
    _displayDirty = 1;
    return true;
}

bool MainMode::Home_Encoder(int steps, unsigned long)
{
    // Only accumulates, in either direction; DrawHomeHeader limits the result at the next drawing.
    _homeNameScroll.fetch_add(steps);
    _displayDirty = 1;
    return true;
}

bool MainMode::Home_AllRtaMetersChange(const float* levels)
{
    // A non-null pointer must lead to at least kBands levels. No redraw is requested, because
    // display_Home keeps the display dirty for as long as the analyser is shown.
    if (levels != nullptr)
        for (int band = 0; band < RtaGraph::kBands; ++band)
            _homeRTAGraph.Rta_SetRtaValue(band, levels[band]);
    return true;
}

bool MainMode::Home_LimiterGainReductionMeterChange(unsigned int band, float value)
{
    // A change arriving outside the dynamics view is reported as handled but neither stored nor
    // drawn; onEntry_Home reads the current value when the view returns.
    if (_subscribedToLimiter == 0)
        return true;
    if (band < 3 && _homeMeters)
        _homeMeters->limiterGain[band].SetValue(value);
    _displayDirty = 1;
    return true;
}

bool MainMode::Home_LimiterThresholdMeterChange(unsigned int band, unsigned int value)
{
    // The test matters here because onEntry_Home does not bind these thresholds itself, so their
    // changes are not confined to the dynamics view.
    if (_subscribedToLimiter == 0)
        return true;
    if (band < 3 && _homeMeters)
        _homeMeters->limiterThreshold[band].SetValue(ThresholdState(value));
    _displayDirty = 1;
    return true;
}

bool MainMode::Home_CompressorGainReductionMeterChange(float value)
{
    if (_subscribedToCompressor == 0)
        return true;
    // The meters may be absent, in which case the value is dropped but a redraw is still
    // requested.
    if (_homeMeters)
        _homeMeters->compressorGain.SetValue(value);
    _displayDirty = 1;
    return true;
}

bool MainMode::Home_CompressorThresholdMeterChange(unsigned int value)
{
    if (_subscribedToCompressor == 0)
        return true;
    // Uses the same conversion as the seeding in onEntry_Home, so a state looks the same whether
    // it was read on entry or arrived as a change.
    if (_homeMeters)
        _homeMeters->compressorThreshold.SetValue(ThresholdState(value));
    _displayDirty = 1;
    return true;
}
