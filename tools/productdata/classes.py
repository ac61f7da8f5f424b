"""Class files, the design, curves and preset names (see gen_product_data.py)."""
import math

G = None  # the generator module (X, write)


def X(*a, **k):
    return G.X(*a, **k)


def sv(kind, sid, name, law, default=None, mn=None, mx=None, enums=(), binds=(), flags=None, **kw):
    a = {"ID": sid, "Name": name}
    if isinstance(law, int):
        a["ClassID"] = law
    else:
        a["ClassName"] = law
    if mn is not None:
        a["Min"] = mn
    if mx is not None:
        a["Max"] = mx
    if default is not None:
        a["Default"] = default
    a.update(flags or {})
    a.update(kw)
    kids = [X("Enum", text=e) for e in enums] + list(binds)
    return X(kind + "StateVariable", a, kids)


def b(da, param, **kw):
    a = {"DeviceAbstraction": da, "Parameter": param}
    a.update(kw)
    return X("Binding", a)


def sb(svname, da, param, **kw):
    a = {"StateVariable": svname, "DeviceAbstraction": da, "Parameter": param}
    a.update(kw)
    return X("Binding", a)


NEITHER = {"InPreset": "false", "InCurrent": "false"}
SENSOR = {"Sensor": "true", "InPreset": "false", "InCurrent": "false"}
PRESET = {"InPreset": "true", "InCurrent": "true"}
CURRENT_ONLY = {"InPreset": "false", "InCurrent": "true"}


def onoff(sid, name, default, binds=()):
    return sv("Byte", sid, name, "OnOff", default, binds=binds, flags=PRESET)


def uenum(sid, name, texts, default=0, binds=(), flags=None, kind="UByte", law="UBYTE"):
    return sv(kind, sid, name, law, default, 0, len(texts) - 1, texts, binds, flags or PRESET)


# Every object already has the framework's attributes 0 (Class_Name), 1
# (Instance_Name) and 2 (Flags): class attributes are numbered from 32768 on.
FIRST_CLASS_ATTRIBUTE = 32768


def attr(kind, aid, name, mn, mx, de):
    return X(kind + "Attribute", {"ID": FIRST_CLASS_ATTRIBUTE + aid - 1, "Name": name, "Min": mn, "Max": mx,
                                  "Default": de})


def da(did, typ, name, props=()):
    kids = []
    for pname, kind, script in props:
        kids.append(X(kind + "Property", {"Name": pname, "Script": script}))
    return X("DeviceAbstraction", {"ID": did, "Type": typ, "Name": name}, kids)


def per_channel_path(daname, count=None, inport="In", outport="Out"):
    """One input and one output port per channel, the channel's signal running
    through column c of the DA's ports."""
    a = {"ParamIndexStepX": 1}
    if count:
        a["NumberScript"] = count
    return X("PerChannel", a, [
        X("Input", {"Name": "In", "Type": "Audio"}),
        X("Output", {"Name": "Out", "Type": "Audio"}),
        X("Layout", {"Type": "Single Path"}, [
            X("FromInput", {"Name": "In", "Type": "Audio"}),
            X("LayoutDA", {"Name": "::" + daname, "InPort": inport, "OutPort": outport}),
            X("ToOutput", {"Name": "Out", "Type": "Audio"}),
        ]),
    ])


def per_channel_binds(binds):
    return X("PerChannel", {"ParamIndexStepX": 1}, binds)


def po(fname, cid, cname, kids, note=None):
    G.write("xml/PO/" + fname, X("ProcessingObject", {"Version": 1, "ClassID": cid, "ClassName": cname}, kids), note)


def num_chans(default=2):
    return attr("UByte", 1, "NumChans", 1, 2, default)


BYPASS = {"Script": "1 - sv"}


def compressor():
    d = "da_Compressor"
    po("vellCompressor.xml", 1701, "Compressor", [
        num_chans(),
        da(1, 103, d, [("channels", "Long", "NumChans")]),
        per_channel_path(d),
        onoff(0, "Compressor", 0),
        "type 0: threshold, ratio, gain and Glidek set by hand; type 1: one amount (the panel's MORE)",
        uenum(1, "CompressorType", ["Manual", "One Knob"]),
        sv("Float32", 2, "Threshold", "vellLinearGain", 0, -60, 20, flags=PRESET),
        sv("Float32", 3, "Ratio", "vellRatio", 2, flags=PRESET),
        sv("Float32", 4, "Gain", "vellLinearGain", 0, -20, 20, flags=PRESET),
        uenum(5, "Glidek", ["Off"] + [str(i) for i in range(1, 11)]),
        sv("UByte", 6, "ThresholdMeter", "vellSorvikLimiterThresholdMeterControlLaw", 0, flags=SENSOR,
           binds=[b(d, "Threshold Meter")]),
        "written by the class: minus the DSP's positive reading, so more reduction is more negative (the menus draw -50 to 0)",
        sv("Float32", 7, "GainReductionMeter", "LinearGain", 0, -100, 100, flags=SENSOR),
        per_channel_binds([
            sb("::Compressor", "::" + d, "Bypass", **BYPASS),
            sb("::Threshold", "::" + d, "Threshold"),
            sb("::Ratio", "::" + d, "Ratio"),
            sb("::Gain", "::" + d, "Gain"),
            sb("::Glidek", "::" + d, "Glidek"),
        ]),
    ])


def limiter():
    d = "da_Limiter"
    po("vellLimiter.xml", 1702, "Limiter", [
        num_chans(),
        da(100, 100, d, [("channels", "Long", "NumChans")]),
        per_channel_path(d),
        onoff(0, "Limiter", 1),
        sv("Float32", 1, "Threshold", "vellLinearGain", 0, -60, 20, flags=PRESET),
        uenum(2, "Glidek", ["Off"] + [str(i) for i in range(1, 11)]),
        sv("UByte", 3, "ThresholdMeter", "vellSorvikLimiterThresholdMeterControlLaw", 0, flags=SENSOR,
           binds=[b(d, "Threshold Meter")]),
        "written by the class: minus the DSP's positive reading, so more reduction is more negative (the menus draw -50 to 0)",
        sv("Float32", 4, "GainReductionMeter", "LinearGain", 0, -100, 100, flags=SENSOR),
        per_channel_binds([
            sb("::Limiter", "::" + d, "Bypass", **BYPASS),
            sb("::Threshold", "::" + d, "Threshold"),
            sb("::Glidek", "::" + d, "Glidek"),
        ]),
    ])


# The filter shapes, by the index the DSP's crossover element takes as its
# "Slope": Butterworth 6 to 48 dB per octave in steps of 6, then
# Linkwitz-Riley 12 to 48 in steps of 12 (the panel's graph draws index + 1).
XOVER_SHAPES = ["BW 6", "BW 12", "BW 18", "BW 24", "BW 30", "BW 36", "BW 42", "BW 48",
                "LR 12", "LR 24", "LR 36", "LR 48"]
XOVER_DEFAULT_SHAPE = XOVER_SHAPES.index("LR 48")


def xover_band(prefix, hp_default, lp_default, base_id):
    """The six SVs of one crossover band; prefix is empty inside the band group."""
    return [
        sv("Float32", base_id + 0, prefix + "HPFrequency", "vellCrossOverFrequency", hp_default, flags=PRESET),
        uenum(base_id + 1, prefix + "HPType", XOVER_SHAPES, XOVER_DEFAULT_SHAPE),
        sv("Float32", base_id + 3, prefix + "LPFrequency", "vellCrossOverFrequency", lp_default, flags=PRESET),
        uenum(base_id + 4, prefix + "LPType", XOVER_SHAPES, XOVER_DEFAULT_SHAPE),
        sv("Float32", base_id + 5, prefix + "Gain", "vellLinearGain", 0, -60, 20, flags=PRESET),
        uenum(base_id + 6, prefix + "Polarity", ["Normal", "Inverted"]),
    ]


def xover_path(svscope, hp, lp, gain, inport):
    """Filter elements of one output: high-pass, low-pass, then gain and polarity."""
    return [
        da(0, 116, hp, [("type", "Long", "0")]),
        da(1, 116, lp, [("type", "Long", "1")]),
        da(2, 107, gain, [("channels", "Long", "1")]),
        X("Output", {"Name": "Out", "Type": "Audio"}),
        X("Layout", {"Type": "Single Path"}, [
            X("FromInput", {"Name": inport, "Type": "Audio"}),
            X("LayoutDA", {"Name": hp, "InPort": "In", "OutPort": "Out"}),
            X("LayoutDA", {"Name": lp, "InPort": "In", "OutPort": "Out"}),
            X("LayoutDA", {"Name": gain, "InPort": "In", "OutPort": "Out"}),
            X("ToOutput", {"Name": "Out", "Type": "Audio"}),
        ]),
        sb(svscope + "HPFrequency", hp, "Frequency"),
        sb(svscope + "HPType", hp, "Slope"),
        sb(svscope + "LPFrequency", lp, "Frequency"),
        sb(svscope + "LPType", lp, "Slope"),
        sb(svscope + "Gain", gain, "Gain"),
        sb(svscope + "Polarity", gain, "Polarity Invert"),
    ]


def crossover():
    po("vellCrossover.xml", 1706, "TarvoxCrossover", [
        attr("UByte", 1, "NumSlots", 1, 2, 2),
        attr("UByte", 2, "NumBands", 1, 3, 3),
        attr("UByte", 3, "MonoSub", 0, 1, 0),
        "inputs In_L, In_R; outputs Band_1_Out_L, Band_1_Out_R, ... then MonoSub_Out",
        X("PerSlot", {}, [X("Input", {"Name": "In", "Type": "Audio"})]),
        X("PerBand", {"Name": "Band", "SVIDStep": 100, "DAIDStart": 10, "DAIDStep": 10}, [
            "band b: SV ids 100 (b - 1) + 0..6",
            *xover_band("", 15.9, 20100, 0),
            X("PerSlot", {"DAIDStep": 3}, xover_path("band::", "HP", "LP", "Gain", "slot::In")),
        ]),
        X("If", {"Condition": "MonoSub == 1"}, [
            "the mono sub output takes the left input",
            *xover_band("MonoSub_", 15.9, 120, 10000),
            da(90, 116, "MonoSub_HP", [("type", "Long", "0")]),
            da(91, 116, "MonoSub_LP", [("type", "Long", "1")]),
            da(92, 107, "MonoSub_Gain", [("channels", "Long", "1")]),
            X("Output", {"Name": "::MonoSub_Out", "Type": "Audio"}),
            X("Layout", {"Type": "Single Path"}, [
                X("FromInput", {"Name": "In_L", "Type": "Audio"}),
                X("LayoutDA", {"Name": "::MonoSub_HP", "InPort": "In", "OutPort": "Out"}),
                X("LayoutDA", {"Name": "::MonoSub_LP", "InPort": "In", "OutPort": "Out"}),
                X("LayoutDA", {"Name": "::MonoSub_Gain", "InPort": "In", "OutPort": "Out"}),
                X("ToOutput", {"Name": "::MonoSub_Out", "Type": "Audio"}),
            ]),
            sb("::MonoSub_HPFrequency", "::MonoSub_HP", "Frequency"),
            sb("::MonoSub_HPType", "::MonoSub_HP", "Slope"),
            sb("::MonoSub_LPFrequency", "::MonoSub_LP", "Frequency"),
            sb("::MonoSub_LPType", "::MonoSub_LP", "Slope"),
            sb("::MonoSub_Gain", "::MonoSub_Gain", "Gain"),
            sb("::MonoSub_Polarity", "::MonoSub_Gain", "Polarity Invert"),
        ]),
    ])


def delay():
    d = "da_Delay"
    amount = [
        X("If", {"Condition": "MaxDelay > 10"}, [
            sv("Float32", 1, "Amount", "vellDelay", 0, 0, 10000, flags=PRESET),
        ]),
        X("If", {"Condition": "MaxDelay <= 10"}, [
            sv("Float32", 1, "Amount", "vellDelay", 0, 0, 1000, flags=PRESET),
        ]),
    ]
    po("vellDelay.xml", 1704, "TarvoxDelay", [
        num_chans(),
        attr("Float32", 2, "MaxDelay", 0, 100, 10),
        da(1, 120, d, [("channels", "Long", "NumChans"), ("maxDelayTimeMs", "Float32", "MaxDelay")]),
        per_channel_path(d),
        onoff(0, "Delay", 0, [b(d, "Bypass", **BYPASS)]),
        "Amount is held in 10 us steps (its units are seconds); its maximum follows MaxDelay: 1000 steps (10 ms) or 10000 (100 ms)",
        *amount,
        per_channel_binds([sb("::Amount", "::" + d, "Delay Time")]),
    ])


OUTS = ["HighLeft", "HighRight", "MidLeft", "MidRight", "LowLeft", "LowRight"]


def output_gains():
    kids = ["input k and output k carry the same speaker output; one gain block per output"]
    for k, o in enumerate(OUTS):
        kids.append(X("Input", {"Name": o + "In", "Type": "Audio"}))
    for k, o in enumerate(OUTS):
        kids.append(X("Output", {"Name": o, "Type": "Audio"}))
    for k, o in enumerate(OUTS):
        d = "da_" + o
        kids += [
            da(k + 1, 107, d, [("channels", "Long", "1")]),
            X("Layout", {"Type": "Single Path"}, [
                X("FromInput", {"Name": o + "In", "Type": "Audio"}),
                X("LayoutDA", {"Name": d, "InPort": "In", "OutPort": "Out"}),
                X("ToOutput", {"Name": o, "Type": "Audio"}),
            ]),
        ]
    for k, o in enumerate(OUTS):
        kids.append(sv("UByte", k, o + "OutputMute", "UBYTE", 0, 0, 1, flags=PRESET,
                       binds=[b("da_" + o, "Mute")]))
    for k, o in enumerate(OUTS):
        kids.append(sv("Float32", 10 + k, o + "OutputGain", "vellLinearGain", 0, -60, 20, flags=PRESET,
                       binds=[b("da_" + o, "Gain")]))
    po("vellPelkoOutputGains.xml", 1711, "vellTarvoxPelkoOutputGains", kids)


GEQ_BANDS = ["20 Hz", "25 Hz", "31.5 Hz", "40 Hz", "50 Hz", "63 Hz", "80 Hz", "100 Hz", "125 Hz", "160 Hz",
             "200 Hz", "250 Hz", "315 Hz", "400 Hz", "500 Hz", "630 Hz", "800 Hz", "1.0 kHz", "1.25 kHz",
             "1.6 kHz", "2.0 kHz", "2.5 kHz", "3.15 kHz", "4.0 kHz", "5.0 kHz", "6.3 kHz", "8.0 kHz",
             "10.0 kHz", "12.5 kHz", "16.0 kHz", "20.0 kHz"]
GEQ_CURVES = {
    "Flat": [0.0] * 31,
    "Speech": [-12, -12, -10, -8, -6, -4, -2, -1, 0, 0, 0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 3, 3, 2, 2, 1, 0, 0, -2, -4, -6, -8],
    "Music": [3, 3, 3, 2, 2, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2],
    "Loudness": [6, 6, 5, 4, 3, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 4, 4, 4],
    "Bass Boost": [6, 6, 6, 6, 5, 4, 3, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0],
}


def geq():
    d = "da_GEQ"
    kids = [num_chans(),
            da(1, 102, d, [("channels", "Long", "NumChans"), ("bands", "Long", "31")]),
            per_channel_path(d),
            onoff(0, "GraphicEQ", 1),
            uenum(1, "QuickCurve", ["Manual"] + list(GEQ_CURVES), 1),
            "quick curves: one property per entry, console lines run on the object's SV folder"]
    for name, gains in GEQ_CURVES.items():
        lines = "\n".join('set "%s" %g' % (band, g) for band, g in zip(GEQ_BANDS, gains))
        kids.append(X("Property", {"Name": name}, text=lines))
    binds = [sb("::GraphicEQ", "::" + d, "Bypass", **BYPASS)]
    for k, band in enumerate(GEQ_BANDS):
        kids.append(sv("Float32", 2 + k, band, "vellLinearGain", 0, -12, 12, flags=PRESET))
        binds.append(sb("::" + band, "::" + d, "Gain", IndexY=k))
    kids.append(per_channel_binds(binds))
    po("vellGraphicEQ.xml", 1700, "Geq", kids)


def meters(fname, cid, cname, inputs, svs, first_da, note):
    kids = [note]
    for name in inputs:
        kids.append(X("Input", {"Name": name, "Type": "Audio"}))
    for k, name in enumerate(inputs):
        d = "da_" + name
        kids += [da(first_da + k, 115, d),
                 X("Layout", {"Type": "Single Path"}, [
                     X("FromInput", {"Name": name, "Type": "Audio"}),
                     X("ToDA", {"Name": d, "InPort": "In"})])]
    kids += svs
    po(fname, cid, cname, kids)


def input_meters():
    svs = [
        sv("Float32", 0, "LeftInput", "LinearGain", -120, -200, 40, flags=SENSOR, binds=[b("da_Left", "Level")]),
        sv("Float32", 1, "RightInput", "LinearGain", -120, -200, 40, flags=SENSOR, binds=[b("da_Right", "Level")]),
        "clip flags: set by the class when a level passes -1 dB",
        sv("Byte", 2, "LeftInputClip", "BYTE", 0, 0, 1, flags=SENSOR),
        sv("Byte", 3, "RightInputClip", "BYTE", 0, 0, 1, flags=SENSOR),
    ]
    meters("vellPelkoInputMeters.xml", 1720, "vellTarvoxPelkoInputMeters", ["Left", "Right"], svs, 2,
           "line inputs: left on DA 2, right on DA 3")


def output_meters():
    svs = [sv("Float32", k, o + "Output", "LinearGain", -120, -200, 40, flags=SENSOR, binds=[b("da_" + o, "Level")])
           for k, o in enumerate(OUTS)]
    meters("vellPelkoOutputMeters.xml", 1721, "vellTarvoxPelkoOutputMeters", OUTS, svs, 1,
           "input k is fed by the output gains' output k")


def peq_band(float_type, prefix=""):
    """prefix names other copies of the band values (the room EQ's measured
    curve), which the classes' band-edit handling must not take for edits."""
    t = (sv("Float32", 9, prefix + "Type", "FLOAT32", 0, 0, 2, ["Bell", "Low Shelf", "High Shelf"], flags=PRESET)
         if float_type else uenum(9, "Type", ["Bell", "Low Shelf", "High Shelf"]))
    return [
        sv("Float32", 5, prefix + "Frequency", "vellPeqFrequency", 1000, flags=PRESET),
        sv("Float32", 6, prefix + "Gain", "vellLinearGain", 0, -20, 20, flags=PRESET),
        sv("Float32", 7, prefix + "Q", "vellFilterQ", 1, flags=PRESET),
        sv("Float32", 8, prefix + "Slope", "vellFilterSlope", 3, flags=PRESET),
        t,
    ]


def peq_binds(d):
    return [
        sb("Frequency", "::" + d, "Frequency"), sb("Gain", "::" + d, "Gain"), sb("Q", "::" + d, "Q"),
        sb("Slope", "::" + d, "Slope"), sb("Type", "::" + d, "Filter Type"),
    ]


def peq_common(d, flatten, float_type):
    return [
        attr("UByte", 1, "NumChans", 1, 2, 2),
        attr("UByte", 2, "NumBands", 1, 8, 8),
        da(1, 121, d, [("channels", "Long", "NumChans"), ("bands", "Long", "NumBands")]),
        per_channel_path(d),
        onoff(0, "ParametricEQ", 1, [b(d, "Bypass", Script="1 - sv")]),
        flatten,
        X("PerBand", {"Name": "Band", "SVIDStep": 10, "ParamIndexStepX": 1},
          ["band b: SV ids 10 b - 5 .. 10 b - 1"] + peq_band(float_type) + peq_binds(d)),
    ]


def peq():
    kids = peq_common("da_PEQ", uenum(1, "Flatten", ["Restore", "Flat"]), False)
    kids.insert(2, attr("UByte", 3, "PEQType", 0, 2, 2))
    po("vellPEQ.xml", 1705, "Peq", kids)


def tunora_peq():
    kids = peq_common("da_RoomEQ", uenum(1, "Flatten", ["Flat", "Manual", "Tunora"]), True)
    kids += [
        sv("String", 2, "RoomResponse", "STRING", "", flags=PRESET),
        sv("String", 3, "TargetCurve", "STRING", "", flags=PRESET),
        "the bands the last measurement proposed: SV ids 1000 + 10 b - 5 ..",
        X("PerBand", {"Name": "Measured_Band", "SVIDStart": 1000, "SVIDStep": 10}, peq_band(True, "Measured")),
    ]
    po("vellTunoraPEQ.xml", 1712, "TarvoxPelkoTunoraPEQ", kids)


def measurement(fname, cid, cname, d, typ, props, svs, attrs_):
    kids = attrs_ + [
        da(1, typ, d, props),
        X("Input", {"Name": "Mic", "Type": "Audio"}),
        X("Layout", {"Type": "Single Path"}, [
            X("FromInput", {"Name": "Mic", "Type": "Audio"}), X("ToDA", {"Name": d, "InPort": "In"})]),
        X("Loop", {"NumberScript": "2", "ParamIndexStepX": 1}, [
            X("Output", {"Name": "Out", "Type": "Audio"}),
            X("Layout", {"Type": "Single Path"}, [
                X("FromDA", {"Name": "::" + d, "OutPort": "Out"}), X("ToOutput", {"Name": "Out", "Type": "Audio"})]),
        ]),
    ] + svs
    po(fname, cid, cname, kids, "microphone in; left and right test signal out")


def tunora():
    measurement("vellTunora.xml", 1713, "TarvoxTunora", "da_Tunora", 122,
                [("channels", "Long", "NumChans"), ("bands", "Long", "NumBands")], [],
                [num_chans(), attr("UByte", 2, "NumBands", 1, 8, 8)])


def level_assist():
    svs = [
        sv("Float32", 0, "AdjustAmountMeter", "LinearGain", 0, -100, 100, flags=SENSOR,
           binds=[b("da_LevelAssist", "p_AdjustAmountMeter")]),
        sv("Float32", 1, "SingleSpeakerAdjustAmountMeter", "LinearGain", 0, -100, 100, flags=SENSOR,
           binds=[b("da_LevelAssist", "p_SingleSpeakerAdjustAmountMeter")]),
    ]
    measurement("vellLevelAssist.xml", 1714, "TarvoxLevelAssist", "da_LevelAssist", 123,
                [("channels", "Long", "1")], svs, [])


def mixer():
    d = "da_Mixer"
    po("vellMixer.xml", 1707, "vellMixer", [
        attr("UByte", 1, "NumInputs", 1, 8, 3),
        attr("UByte", 2, "NumOutputs", 1, 8, 2),
        da(1, 113, d, [("inputs", "Long", "NumInputs"), ("outputs", "Long", "NumOutputs")]),
        X("PerBand", {"Name": "Input", "NumberScript": "NumInputs", "ParamIndexStepX": 1}, [
            X("Input", {"Name": "In", "Type": "Audio"}),
            X("Layout", {"Type": "Single Path"}, [
                X("FromInput", {"Name": "In", "Type": "Audio"}), X("ToDA", {"Name": "::" + d, "InPort": "In"})]),
        ]),
        X("PerChannel", {"Name": "Output", "NumberScript": "NumOutputs", "ParamIndexStepX": 1}, [
            X("Output", {"Name": "Out", "Type": "Audio"}),
            X("Layout", {"Type": "Single Path"}, [
                X("FromDA", {"Name": "::" + d, "OutPort": "Out"}), X("ToOutput", {"Name": "Out", "Type": "Audio"})]),
        ]),
        "Output_o_Input_i_Mute: SV id 100 (o - 1) + i; element (o - 1, i - 1)",
        X("PerChannel", {"Name": "Output", "NumberScript": "NumOutputs", "SVIDStep": 100, "ParamIndexStepX": 1}, [
            X("PerBand", {"Name": "Input", "NumberScript": "NumInputs", "SVIDStep": 1, "ParamIndexStepY": 1}, [
                sv("UByte", 1, "Mute", "UBYTE", 0, 0, 1, flags=PRESET, binds=[b("::" + d, "Mute")]),
                sv("Float32", 50, "Gain", "vellLinearGain", 0, -60, 20, flags=PRESET, binds=[b("::" + d, "Gain")]),
            ]),
        ]),
    ])


def rta():
    po("vellRTA.xml", 1708, "RTA", [
        da(2, 110, "da_RTA", [("bands", "Long", "31")]),
        X("Input", {"Name": "In", "Type": "Audio"}),
        X("Layout", {"Type": "Single Path"}, [
            X("FromInput", {"Name": "In", "Type": "Audio"}), X("ToDA", {"Name": "da_RTA", "InPort": "In"})]),
        uenum(1, "Rate", ["Slow", "Fast"]),
        sv("Float32", 2, "Gain", "vellLinearGain", 0, -30, 24, flags=PRESET),
        "31 band levels as text, written by the class",
        sv("String", 9, "AllMeters", "STRING", "", flags=SENSOR),
    ])


def subsynth():
    d = "da_SubSynth"
    po("vellSubHarmonicSynth.xml", 1723, "TarvoxSubHarmonicSynth", [
        num_chans(),
        da(1, 118, d, [("channels", "Long", "NumChans")]),
        per_channel_path(d),
        onoff(0, "SubharmonicSynth", 0, [b(d, "Bypass", **BYPASS)]),
        sv("UByte", 1, "Subharmonics", "UBYTE", 50, 0, 100, flags=PRESET),
        sv("UByte", 2, "Synthesis Level 24-36Hz", "UBYTE", 50, 0, 100, flags=PRESET),
        sv("UByte", 3, "Synthesis Level 36-56Hz", "UBYTE", 50, 0, 100, flags=PRESET),
        sv("Float32", 4, "SubSynthLevel", "LinearGain", -120, -120, 0, flags=SENSOR, binds=[b(d, "Subsynth Level")]),
        sv("Float32", 5, "LowerBandLevel", "LinearGain", -120, -120, 0, flags=SENSOR,
           binds=[b(d, "Lower Band Level")]),
        sv("Float32", 6, "UpperBandLevel", "LinearGain", -120, -120, 0, flags=SENSOR,
           binds=[b(d, "Upper Band Level")]),
        per_channel_binds([
            sb("::Subharmonics", "::" + d, "Subharmonics"),
            sb("::Synthesis Level 24-36Hz", "::" + d, "Synthesis Level 24-36Hz"),
            sb("::Synthesis Level 36-56Hz", "::" + d, "Synthesis Level 36-56Hz"),
        ]),
    ])


def fenrix():
    d = "da_Fenrix"
    po("vellFenrix.xml", 1722, "TarvoxFenrix", [
        num_chans(),
        "the block's channels property is fed from NumChans",
        da(1, 119, d, [("channels", "Long", "NumChans")]),
        per_channel_path(d),
        onoff(0, "Fenrix", 0, [b(d, "Bypass", **BYPASS)]),
        uenum(1, "FilterMode", ["Fixed", "Live"], binds=[b(d, "FilterMode")]),
        uenum(2, "ContentMode", ["Speech", "Music and Speech", "Music"], binds=[b(d, "ContentMode")]),
        sv("UByte", 3, "ClearAll", "UBYTE", 0, 0, 1, flags=NEITHER, binds=[b(d, "ClearAllFilters")]),
        sv("UByte", 4, "ClearLive", "UBYTE", 0, 0, 1, flags=NEITHER, binds=[b(d, "ClearLiveFilters")]),
        "number of filter slots; fixed at 12",
        sv("UByte", 5, "NumBands", "UBYTE", 12, 0, 12, flags=NEITHER),
        sv("UByte", 6, "MaxFixedFilters", "UBYTE", 6, 0, 12, flags=PRESET, binds=[b(d, "MaxFixedFilters")]),
        onoff(7, "LiveLiftEnable", 0, [b(d, "LiveLiftEnable")]),
        sv("Float32", 8, "LiftTime", "vellLongTime", 60, 5, 3600, flags=PRESET, binds=[b(d, "LiftTime")]),
        sv("UByte", 9, "NumFilters", "UBYTE", 0, 0, 12, flags=SENSOR, binds=[b(d, "NumFilters")]),
        "filter slots: SV ids 20 + 10 k ..; written by the class, not bound",
        X("PerBand", {"Name": "Band", "NumberScript": "12", "SVIDStart": 20, "SVIDStep": 10}, [
            sv("Float32", 0, "Frequency", "vellFenrixFrequency", 0, flags=PRESET),
            sv("Float32", 1, "Gain", "vellFenrixGain", 0, flags=PRESET),
            sv("Float32", 2, "Q", "vellFenrixQ", 0, flags=PRESET),
            uenum(3, "Type", ["None", "Fixed", "Live"]),
        ]),
    ])


def signal_gen():
    d = "da_SignalGen"
    po("vellSignalGen.xml", 1725, "TarvoxSignalGenerator", [
        da(1, 111, d, [("channels", "Long", "1")]),
        X("Output", {"Name": "Out", "Type": "Audio"}),
        X("Layout", {"Type": "Single Path"}, [
            X("FromDA", {"Name": d, "OutPort": "Out"}), X("ToOutput", {"Name": "Out", "Type": "Audio"})]),
        uenum(0, "Signal Generator", ["Off", "Pink", "White"], flags=NEITHER),
        sv("Float32", 1, "Signal Amplitude", "vellLinearGain", -20, -120, 0, flags=PRESET,
           binds=[b(d, "Amplitude")]),
    ])


def wire():
    po("vellWire.xml", 1724, "TarvoxWire", [
        num_chans(),
        X("PerChannel", {}, [
            X("Input", {"Name": "In", "Type": "Audio"}),
            X("Output", {"Name": "Out", "Type": "Audio"}),
            X("Layout", {"Type": "Single Path"}, [
                X("FromInput", {"Name": "In", "Type": "Audio"}), X("ToOutput", {"Name": "Out", "Type": "Audio"})]),
        ]),
    ])


def wizard(default_config):
    N = NEITHER
    # Every write of the two chain texts reaches the subscribers, the same
    # text again too: it reloads the chain, which drops every subscription
    # into it, and the controller must hear of it to subscribe anew.
    reloads = dict(N, Event="true")
    po("vellWizard.xml", 1732, "vellPelkoWizard", [
        "protocol state: kept out of presets and of the current settings",
        sv("String", 10, "ConfigString", "STRING", "", flags=reloads),
        sv("String", 20, "LoadedConfigString", "STRING", default_config, flags=reloads),
        sv("String", 30, "LastLoadStatus", "STRING", "", flags=N),
        sv("String", 31, "CopyChoices", "STRING", "", flags=N),
        sv("ULong", 40, "WizardState", "ULONG", 0, 0, 255, flags=N),
        uenum(41, "WizardRunAll", ["None", "Setup", "Wizards"], flags=N, kind="ULong", law="ULONG"),
        uenum(43, "WizardChoice", ["No", "Yes"], flags=N),
        uenum(44, "TunoraChoice", ["Level Assist & Tunora", "Level Assist Only", "Tunora Only"], 1, flags=N),
        uenum(45, "TunoraMeasurements", ["2 (Good)", "3 (Better)", "4 (Best)"], flags=N),
        sv("ULong", 46, "LevelAssistOutput", "ULONG", 0, 0, 8, flags=N),
        sv("ULong", 47, "CurrentMicPosition", "ULONG", 0, 0, 5, flags=N),
        "user options",
        uenum(48, "TargetCurve", ["750 Person Room", "Flat", "750 Person Room DT"], kind="ULong", law="ULONG"),
        uenum(49, "MicResponse", ["Merlux", "Flat"], kind="ULong", law="ULONG"),
        uenum(50, "WizardEvent", ["Idle", "Next", "Previous", "Exit", "Cancel"], flags=N),
        uenum(51, "LevelAssistAutoTrim", ["Auto Trim", "Check Only"], kind="ULong", law="ULONG"),
        uenum(52, "WizardStartFrom", ["Current Settings", "New Settings"], flags=N),
        uenum(53, "WizardExit", ["No", "Yes"], flags=N),
        uenum(54, "SetupAutoNaming", ["Off", "On"], 1),
    ], "the setup wizard; instance \"Wizard\", object 1 of the node")


def choices():
    amp = []
    for g in ["High", "Mid", "Low"]:
        amp += [
            sv("String", 0, g + "Amplifier", "STRING", ""),
            sv("ULong", 0, g + "AmplifierSensitivity", "ULONG", 0, 0, 255),
            sv("ULong", 0, g + "AmplifierLevel", "ULONG", 0, 0, 255),
        ]
    kids = [
        uenum(1, "InputMixing", ["Mono", "Stereo"], 1),
        uenum(2, "GEQSetup", ["Dual Mono", "Stereo Linked"], 1),
        sv("String", 3, "MainSpeaker", "STRING", ""),
        uenum(4, "MainSpeakerMode", ["Passive", "2Way"]),
        uenum(5, "UsingSubSpeaker", ["No", "Yes"]),
        sv("String", 6, "SubSpeaker", "STRING", ""),
        uenum(7, "SubSpeakerMode", ["Stereo", "Mono"]),
    ]
    for k, s in enumerate(amp):
        s.a["ID"] = 10 + k
        s.a.pop("InPreset", None)
        kids.append(s)
    kids.append(uenum(20, "LowAmplifierBridgeMode", ["Stereo", "Bridged"]))
    for s in kids:
        if isinstance(s, G.X):
            s.a.pop("InPreset", None)
            s.a.pop("InCurrent", None)
    po("vellPelkoSetupWizard.xml", 1731, "vellPelkoWizardChoices",
       ["speaker and amplifier choices; the Stored property decides the flags"] + kids)


def presets():
    N = NEITHER
    kids = [
        X("UWordAttribute", {"ID": 32768, "Name": "NumPresets", "Min": 1, "Max": 100, "Default": 100}),
        "DA 0: the store's own abstraction (type 1000, read from vellPresetStoreDA.xml)",
        da(0, 1000, "da_Presets"),
        sv("UWord", 0, "Store", "UWORD", 0, 0, 100, flags=N),
        sv("UWord", 1, "Recall", "UWORD", 0, 0, 100, flags=N),
        "the current preset and its changed mark survive a restart; a preset never holds them",
        sv("UByte", 2, "Changed", "UBYTE", 0, 0, 1, flags=CURRENT_ONLY),
        sv("UWord", 3, "CurrentPreset", "UWORD", 0, 0, 100, flags=CURRENT_ONLY),
        sv("UWord", 4, "Reload", "UWORD", 0, 0, 100, flags=N),
        sv("UWord", 5, "Rename", "UWORD", 0, 0, 100, flags=N),
        "the class itself writes Bypass into the store's DA",
        sv("UByte", 6, "Bypass", "UBYTE", 0, 0, 1, flags=N),
        "the store count never enters the current settings: each save would dirty the next",
        sv("UWord", 7, "StoreCount", "UWORD", 0, 0, 65535, flags=N),
        uenum(8, "Enable", ["Disabled", "Enabled"], 1, flags=N),
        "preset names: current settings only, never inside a preset",
    ]
    for n in range(1, 101):
        kids.append(sv("String", 99 + n, "Name_%d" % n, "STRING", "Preset %d" % n,
                       flags=CURRENT_ONLY))
    po("Preset.xml", 1710, "TarvoxPresets", kids)


def gen_all(gen):
    global G
    G = gen
    compressor(); limiter(); crossover(); delay(); output_gains(); geq(); input_meters(); output_meters()
    peq(); tunora_peq(); tunora(); level_assist(); mixer(); rta(); subsynth(); fenrix(); signal_gen(); wire()
    import design
    design.gen(gen, sys_classes=globals())
