#!/usr/bin/env python3
"""Writes the unit's product data (DA files, class files, design, curves,
preset names) into Firmware/Model/flash/usr. The XML files are the product's
data; this script only keeps their repetitive parts (bands, channels, curve
points) consistent. Run it from the repository root after changing it and
commit its output together with it. The binary factory presets are made from
this output afterwards by the C++ tool make-factory-presets (it loads the
design with the framework and writes the files with the preset store's own
file code): run build/Firmware/Model/make-factory-presets Firmware/Model/flash/usr.
The speaker tunings and amplifier data are written as XML into
tools/productdata/tunings (tunings.py); the C++ tool make-tuning-files stores
them as checked containers in the flash tree: run
build/Firmware/Model/make-tuning-files tools/productdata/tunings Firmware/Model/flash."""
import math
import os
from xml.sax.saxutils import escape, quoteattr

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Firmware", "Model", "flash", "usr")


def attrs(d):
    return "".join(" %s=%s" % (k, quoteattr(str(v))) for k, v in d.items() if v is not None)


class X:
    """A tiny XML writer: el(tag, attrs, children or text)."""

    def __init__(self, tag, a=None, kids=None, text=None, comment=None):
        self.tag, self.a, self.kids, self.text, self.comment = tag, a or {}, kids or [], text, comment

    def render(self, ind=0):
        pad = "  " * ind
        out = ""
        if self.comment:
            out += "%s<!-- %s -->\n" % (pad, self.comment)
        if self.text is not None:
            # The XML reader folds raw line breaks into spaces: a line break
            # that must survive (console lines of a property) is written as
            # a character reference.
            text = escape(self.text, {"\n": "&#10;\n"})
            return out + "%s<%s%s>%s</%s>\n" % (pad, self.tag, attrs(self.a), text, self.tag)
        if not self.kids:
            return out + "%s<%s%s/>\n" % (pad, self.tag, attrs(self.a))
        out += "%s<%s%s>\n" % (pad, self.tag, attrs(self.a))
        for k in self.kids:
            out += k.render(ind + 1) if isinstance(k, X) else "%s  <!-- %s -->\n" % (pad, k)
        return out + "%s</%s>\n" % (pad, self.tag)


def write(rel, root, header=None):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n')
        if header:
            f.write("<!-- %s -->\n" % header)
        f.write(root.render())


# ---------------------------------------------------------------- DA files
def p(kind, pid, name, mn, mx, de, sensor=False, **kw):
    a = {"ID": pid, "Name": name, "Min": mn, "Max": mx, "Default": de}
    if sensor:
        a["IsSensor"] = "true"
    a.update(kw)
    return X(kind + "Parameter", a)


def ports(inputs=True, outputs=True, prop="channels", inprop=None, outprop=None):
    k = []
    if inputs:
        k.append(X("InPort", {"ID": 1000, "Name": "In", "WidthProperty": inprop or prop}))
    if outputs:
        k.append(X("OutPort", {"ID": 1001, "Name": "Out", "WidthProperty": outprop or prop}))
    return k


def props(**kw):
    out = []
    for name, (kind, val) in kw.items():
        out.append(X(kind + "Property", {"Name": name}, text=str(val)))
    return out


def da_file(fname, typ, name, kids, note=None):
    write("xml/DA/" + fname, X("DeviceAbstraction", {"Version": 1, "Type": typ, "Name": name}, kids), note)


PC = {"WidthProperty": "channels"}


def gen_da():
    da_file("vellCompressorDA.xml", 103, "vellCompressor", [
        p("Float32", 1, "Bypass", 0, 1, 0, **PC),
        p("Float32", 2, "Threshold", -120, 40, 0, **PC),
        p("Float32", 3, "Ratio", 1, 100, 2, **PC),
        p("Float32", 4, "Gain", -60, 40, 0, **PC),
        p("Float32", 5, "Glidek", 0, 10, 0, **PC),
        p("Float32", 6, "Gain Reduction", -200, 200, 0, True, **PC),
        p("UByte", 7, "Threshold Meter", 0, 2, 0, True, **PC),
        p("Float32", 8, "Input Level", -200, 40, -120, True, **PC),
    ] + ports() + props(channels=("Long", 1)))
    da_file("vellLimiterDA.xml", 100, "vellLimiter", [
        "ids 4 to 9 stay undeclared: the DSP block maps every one of them onto Glidek",
        p("Float32", 1, "Bypass", 0, 1, 0, **PC),
        p("Float32", 2, "Threshold", -120, 40, 0, **PC),
        p("Float32", 3, "Glidek", 0, 10, 0, **PC),
        p("Float32", 10, "Gain Reduction", -200, 200, 0, True, **PC),
        p("UByte", 11, "Threshold Meter", 0, 2, 0, True, **PC),
        p("Float32", 12, "Input Level", -200, 40, -120, True, **PC),
    ] + ports() + props(channels=("Long", 1)))
    da_file("vellXOverElementDA.xml", 116, "vellXOverElement", [
        "one filter element; the type property selects high-pass (0) or low-pass (1)",
        p("Float32", 1, "Frequency", 10, 24000, 1000),
        p("Float32", 2, "Slope", 0, 11, 11),
        p("Float32", 3, "Bypass", 0, 1, 0),
        X("InPort", {"ID": 1000, "Name": "In"}), X("OutPort", {"ID": 1001, "Name": "Out"}),
    ] + props(type=("Long", 0)))
    da_file("vellMixerDA.xml", 113, "vellMixer", [
        "element (x, y): x is the output (DSP row), y the input (DSP column)",
        p("Float32", 1, "Gain", -200, 20, 0, WidthProperty="outputs", HeightProperty="inputs"),
        p("UByte", 2, "Mute", 0, 1, 0, WidthProperty="outputs", HeightProperty="inputs"),
    ] + ports(inprop="inputs", outprop="outputs") + props(inputs=("Long", 1), outputs=("Long", 1)))
    da_file("vellGainDA.xml", 107, "vellGain", [
        p("Float32", 1, "Gain", -200, 40, 0, **PC),
        p("UByte", 2, "Polarity Invert", 0, 1, 0, **PC),
        p("UByte", 3, "Mute", 0, 1, 0, **PC),
    ] + ports() + props(channels=("Long", 1)))
    da_file("vellGraphicEqDA.xml", 102, "vellGraphicEq", [
        "Gain element (c, r): channel c, band r",
        p("Float32", 1, "Bypass", 0, 1, 0, **PC),
        p("Float32", 2, "Gain", -24, 24, 0, WidthProperty="channels", HeightProperty="bands", Height=31),
    ] + ports() + props(channels=("Long", 1), bands=("Long", 31)))

    def peq(extra_shape):
        return [
            p("Float32", 1, "Bypass", 0, 1, 0, **extra_shape),
            p("Float32", 2, "Frequency", 10, 24000, 1000, **extra_shape),
            p("Float32", 3, "Gain", -200, 200, 0, **extra_shape),
            p("Float32", 4, "Q", 0.05, 200, 1, **extra_shape),
            p("Float32", 5, "Slope", 0, 24, 3, **extra_shape),
            "filter type 0 is a bell, 1 a low shelf, 2 a high shelf",
            p("UByte", 6, "Filter Type", 0, 255, 0, **extra_shape),
        ]
    da_file("vellParametricEqMatrixDA.xml", 106, "vellParametricEqMatrix",
            ["every parameter has the shape of Gain: channels x bands"] +
            peq({"WidthProperty": "channels", "HeightProperty": "bands"}) + ports() +
            props(channels=("Long", 1), bands=("Long", 1)))
    da_file("vellParametricEqBandDA.xml", 105, "vellParametricEqBand", peq({}) + ports() + props(channels=("Long", 1)))
    da_file("vellParametricEqDA.xml", 121, "vellParametricEq",
            ["column c is band c; one DSP object serves all channels"] +
            peq({"WidthProperty": "bands"}) + ports() + props(channels=("Long", 1), bands=("Long", 1)))
    da_file("vellLevelMeterDA.xml", 115, "vellLevelMeter", [
        "Level must reach above -1 dB: the input clip flags trip there",
        p("Float32", 1, "db Leak Per Second", 0, 200, 20),
        p("Float32", 2, "Peak Hold Time", 0, 10, 1),
        p("Float32", 3, "Level", -200, 40, -120, True),
        X("InPort", {"ID": 1000, "Name": "In"}),
    ] + props(min=("Float32", -100), max=("Float32", 30)))
    da_file("vellRtaDA.xml", 110, "vellRta", [
        p("Float32", 2, "Level", -200, 40, -120, True, Width=31, WidthProperty="bands"),
        p("Float32", 3, "p_AveragingTime", 1, 10000, 350),
        X("InPort", {"ID": 1000, "Name": "In"}),
    ] + props(bands=("Long", 31)))
    da_file("vellSignalGenDA.xml", 111, "vellSignalGen", [
        "p_SignalGen: 0 off, 2 noise; p_NoiseType: 0 white, 1 pink",
        p("Float32", 1, "p_SignalGen", 0, 3, 0),
        p("Float32", 2, "Amplitude", -200, 20, -120),
        p("Float32", 3, "Sine Level", -200, 20, -120),
        p("Float32", 4, "Sine Frequency", 10, 24000, 1000),
        p("Float32", 5, "Noise Level", -200, 20, 0),
        p("Float32", 6, "p_NoiseType", 0, 1, 1),
    ] + ports(inputs=False) + props(channels=("Long", 1), ramptime=("Float32", 1.0)))
    da_file("vellSubSynthDA.xml", 118, "vellSubSynth", [
        p("Float32", 1, "Bypass", 0, 1, 0),
        p("Float32", 2, "Subharmonics", 0, 100, 50, **PC),
        p("Float32", 3, "Synthesis Level 24-36Hz", 0, 100, 50, **PC),
        p("Float32", 4, "Synthesis Level 36-56Hz", 0, 100, 50, **PC),
        p("Float32", 5, "Subsynth Level", -200, 40, -120, True, **PC),
        p("Float32", 6, "Lower Band Level", -200, 40, -120, True, **PC),
        p("Float32", 7, "Upper Band Level", -200, 40, -120, True, **PC),
    ] + ports() + props(channels=("Long", 1)))
    fen = [
        p("Float32", 1, "Bypass", 0, 1, 0),
        p("Float32", 2, "ContentMode", 0, 2, 0),
        p("Float32", 3, "FilterMode", 0, 1, 0),
        p("Float32", 4, "ClearAllFilters", 0, 1, 0),
        p("Float32", 5, "ClearLiveFilters", 0, 1, 0),
        p("Float32", 6, "MaxTotalFilters", 0, 12, 12),
        p("Float32", 7, "MaxFixedFilters", 0, 12, 6),
        p("Float32", 8, "LiveLiftEnable", 0, 1, 0),
        p("Float32", 9, "LiftTime", 0, 3600, 60),
        p("Float32", 10, "Sensitivity", 0, 100, 50),
        p("Float32", 11, "VirtualHighPass", 0, 1, 0),
        p("Float32", 12, "ChannelLogicEnable", 0, 1, 0),
        p("Float32", 13, "p_SetFixedFilter", 0, 1, 0),
        p("Float32", 14, "p_NewFixedFilterFrequency", 0, 24000, 1000),
        p("Float32", 15, "p_NewFixedFilterGain", -200, 0, 0),
        p("Float32", 16, "p_NewFixedFilterQ", 0, 200, 1),
        "meters, polled on every tick; one column per filter slot (12)",
        p("Float32", 20, "NumFilters", 0, 12, 0, True),
        p("Float32", 21, "Magnitude", -200, 0, 0, True, Width=12),
        p("Float32", 22, "FilterFrequency", 0, 24000, 0, True, Width=12),
        p("Float32", 23, "FilterQ", 0, 200, 0, True, Width=12),
        p("Float32", 24, "FilterSlotMode", 0, 255, 0, True, Width=12),
    ]
    da_file("vellFenrixDA.xml", 119, "vellFenrix", fen + ports() + props(channels=("Long", 2)))
    da_file("vellTunoraDA.xml", 122, "vellTunora", [
        p("Float32", 1, "p_Command", 0, 7, 0),
        p("Float32", 2, "p_ChirpGain", -200, 0, -120),
        p("Float32", 3, "p_Frequency", 0, 24000, 1000, Width=8),
        p("Float32", 4, "p_Gain", -200, 200, 0, Width=8),
        p("Float32", 5, "p_Q", 0, 200, 1, Width=8),
        p("Float32", 6, "p_StartFrequency", 10, 24000, 40),
        p("Float32", 7, "p_StopFrequency", 10, 24000, 12000),
        p("Float32", 8, "p_CurrentState", 0, 255, 0, True),
        p("Float32", 9, "p_NoiseFloorMeter", -200, 40, -120, True),
        p("Float32", 10, "p_LeftSignalLevelMeter", -200, 40, -120, True),
        p("Float32", 11, "p_RightSignalLevelMeter", -200, 40, -120, True),
        p("Float32", 12, "p_SnrMeter", -200, 200, 0, True),
        p("Float32", 13, "p_ClipMeter", 0, 1, 0, True),
        p("Float32", 14, "p_RoomResponseMeter", -200, 200, 0, Width=672),
        p("Float32", 15, "p_TargetCurve", -200, 200, 0, Width=672),
        p("Float32", 16, "p_MicResponse", -200, 200, 0, Width=672),
        X("InPort", {"ID": 1000, "Name": "In"}),
        X("OutPort", {"ID": 1001, "Name": "Out", "Width": 2}),
    ] + props(channels=("Long", 1), bands=("Long", 1)))
    da_file("vellLevelAssistDA.xml", 123, "vellLevelAssist", [
        p("Float32", 1, "p_Command", 0, 5, 0),
        p("Float32", 2, "p_LowBoundaryFreq", 10, 24000, 20),
        p("Float32", 3, "p_HighBoundaryFreq", 10, 24000, 20000),
        p("Float32", 4, "p_ChirpGain", -200, 0, -120),
        p("Float32", 5, "p_CurrentState", 0, 255, 0, True),
        p("Float32", 6, "p_AdjustAmountMeter", -200, 200, 0, True),
        p("Float32", 7, "p_ReferenceLevelMeter", -200, 40, -120, True),
        p("Float32", 8, "p_NoiseFloorMeter", -200, 40, -120, True),
        p("Float32", 9, "p_SignalLevelMeter", -200, 40, -120, True),
        p("Float32", 10, "p_SnrMeter", -200, 200, 0, True),
        p("Float32", 11, "p_ClipMeter", 0, 1, 0, True),
        p("Float32", 12, "p_SingleSpeakerAdjustAmountMeter", -200, 200, 0, True),
        p("Float32", 13, "p_TargetCurve", -200, 200, 0, Width=672),
        X("InPort", {"ID": 1000, "Name": "In"}),
        X("OutPort", {"ID": 1001, "Name": "Out", "Width": 2}),
    ] + props(channels=("Long", 1)))
    da_file("vellDelayDA.xml", 120, "vellDelay", [
        "Delay Time is in seconds (the block sends milliseconds)",
        p("Float32", 1, "Bypass", 0, 1, 0),
        p("Float32", 2, "Delay Time", 0, 0.1, 0, **PC),
    ] + ports() + props(channels=("Long", 1), maxDelayTimeMs=("Float32", 1.0)))
    da_file("vellPresetStoreDA.xml", 1000, "vellPresetStore", [
        "the preset store's own abstraction: not a DSP block, read after the fixed list",
        p("UByte", 103, "Bypass", 0, 1, 0),
    ])


if __name__ == "__main__":
    import sys
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    gen_da()
    import classes  # noqa: E402
    classes.gen_all(sys.modules[__name__])
    import tunings  # noqa: E402
    tunings.gen(sys.modules[__name__])
