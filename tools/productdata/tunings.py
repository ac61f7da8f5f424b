"""The speaker tunings and amplifier data the unit ships (see gen_product_data.py).

Writes one XML file per tuning and per amplifier into tools/productdata/tunings/
(SpeakerTunings/ and AmplifierData/). The C++ tool make-tuning-files then
stores each as a checked container (".hdf") under the flash tree, as the
factory copy (usr/factorytunings, usr/factoryAmpData) and as the working copy
(pelkoftp/SpeakerTunings, pelkoftp/AmplifierData).

Every crossover Shape is one of the crossover's twelve filter shapes and every
filter Type one of the parametric EQ's types: the tuning application writes
them as text, and a text the SV refuses would be skipped without a word."""
import os

G = None  # the generator module (X)

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "tunings")

# The date part of every file name (base name, then year, month, day, hour,
# minute): a later date supersedes a file of the same base name on the unit.
DATED = "_2026_12_01_09_00"

PRODUCT = "Pelko"
FILTER_TYPES = ("Bell", "Low Shelf", "High Shelf")


def X(*a, **k):
    return G.X(*a, **k)


def shapes():
    import classes
    return classes.XOVER_SHAPES


# ------------------------------------------------------------ speaker tunings
def bandpass(tag, frequency, shape):
    assert shape in shapes(), shape
    return X(tag, {"Frequency": frequency, "Shape": shape})


def eq(kind, frequency, gain, q, slope=3):
    assert kind in FILTER_TYPES, kind
    return X("Filter", {"Type": kind, "Frequency": frequency, "Gain": gain, "Q": q, "Slope": slope})


def speaker_input(kind, impedance, sensitivity, hp=None, lp=None, filters=(), gain=0, delay=None, invert=False):
    kids = []
    if hp:
        kids.append(bandpass("HighPassFilter", *hp))
    if lp:
        kids.append(bandpass("LowPassFilter", *lp))
    kids += list(filters)
    kids.append(X("Gain", {"Level": gain}))
    if delay is not None:
        kids.append(X("Delay", {"Time": delay}))
    kids.append(X("Polarity", {"Invert": "True" if invert else "False"}))
    return X("Input", {"Type": kind, "Impedance": impedance, "Sensitivity": sensitivity}, kids)


def cabinet(kind, brand, series, model, drivers, inputs, powered=False):
    return X("Cabinet", {"Type": kind, "Brand": brand, "Series": series, "Model": model,
                         "Powered": "True" if powered else "False", "InputCount": len(inputs),
                         "DriverCount": drivers, "Locked": "True"}, inputs)


def tuning(stem, brand, series, name, cabinets, comment):
    root = X("SpeakerTuning", {"Version": "1", "Name": name, "CodeName": stem.replace("_", ""),
                               "Brand": brand, "Series": series, "SourceProduct": PRODUCT,
                               "TargetProduct": PRODUCT, "CabinetCount": len(cabinets), "Locked": "True"},
             cabinets)
    write("SpeakerTunings", stem, root, comment)


# The built-in fallback speakers: full-range V12 mains, V18S subwoofers.
def v12(paired):
    hp = ("100", "LR 24") if paired else ("55", "BW 24")
    return cabinet("Passive", "Tessik", "Vanta", "V12", 2, [
        speaker_input("Full Range", 8, 97, hp=hp, lp=("20kHz", "BW 12"), filters=[
            eq("Bell", "2.5kHz", -2, 1.4), eq("High Shelf", "10kHz", 1.5, 0.7)], gain=0)])


def v18s():
    return cabinet("Subwoofer", "Tessik", "Vanta", "V18S", 1, [
        speaker_input("Subwoofer", 8, 99, hp=("30", "BW 18"), lp=("100", "LR 24"),
                      filters=[eq("Bell", "55", 2, 2)], gain=-1, delay="1.2")])


# Corvane Arc: A10 two-way and A15 three-way mains, each passive (one input)
# or bi-amplified (two inputs: the high section first, then the low); the
# A18S subwoofer; the P12 powered speaker with its own amplifier. Each main in
# each mode has a tuning with the A18S, so the wizard resolves it with any
# subwoofer it offers (a sub of another tuning is swapped in).
# With the A18S the lowest way hands the bottom octave to the subwoofer: its
# high-pass meets the sub's low-pass at 90 Hz.
SUB_CROSSOVER = ("90", "LR 24")


def a10(mode, paired=False):
    if mode == "Passive":
        inputs = [speaker_input("Full Range", 8, 96, hp=SUB_CROSSOVER if paired else ("70", "BW 12"), filters=[
            eq("Low Shelf", "120", 2, 0.7), eq("Bell", "3kHz", -1.5, 2)])]
    else:
        inputs = [
            speaker_input("High", 8, 106, hp=("1.6kHz", "LR 24"), filters=[eq("High Shelf", "12kHz", 2, 0.7)],
                          gain=-6, delay="250us"),
            speaker_input("Low", 8, 95, hp=SUB_CROSSOVER if paired else ("60", "BW 24"), lp=("1.6kHz", "LR 24"),
                          filters=[eq("Bell", "180", -2, 3)]),
        ]
    return cabinet(mode, "Corvane", "Arc", "A10", 2, inputs)


def a15(mode, paired=False):
    if mode == "Passive":
        inputs = [speaker_input("Full Range", 8, 99, hp=SUB_CROSSOVER if paired else ("45", "BW 30"), filters=[
            eq("Bell", "400", -2.5, 1.2), eq("Bell", "4kHz", 1, 2.5), eq("High Shelf", "14kHz", 1, 0.7)])]
    else:
        inputs = [
            speaker_input("Mid High", 8, 105, hp=("500", "LR 36"), filters=[eq("Bell", "2kHz", -1, 2)],
                          gain=-4.5, delay="0.4"),
            speaker_input("Low", 8, 98, hp=("45", "BW 48"), lp=("500", "LR 36"),
                          filters=[eq("Low Shelf", "80", 1.5, 0.7)], invert=True),
        ]
    return cabinet(mode, "Corvane", "Arc", "A15", 3, inputs)


def a18s():
    return cabinet("Subwoofer", "Corvane", "Arc", "A18S", 1, [
        speaker_input("Subwoofer", 4, 101, hp=("28", "BW 36"), lp=("90", "LR 48"),
                      filters=[eq("Bell", "45", 1.5, 1.8)], gain=-2, delay="2")])


def p12():
    return cabinet("Passive", "Corvane", "Arc", "P12", 2, [
        speaker_input("Full Range", 0, 0, hp=("50", "BW 42"), lp=("18kHz", "LR 12"),
                      filters=[eq("Bell", "800", -1, 1.5)])], powered=True)


# User-defined speakers: flat, the filters left to the user.
def custom(kind):
    if kind == "Subwoofer":
        return cabinet(kind, "Custom", "Custom", "Custom", 1, [
            speaker_input("Subwoofer", 8, 0, lp=("100", "LR 24"))])
    return cabinet(kind, "Custom", "Custom", "Custom", 1, [speaker_input("Full Range", 8, 0)])


def gen_tunings():
    tuning("Tessik_Vanta_V12", "Tessik", "Vanta", "Vanta V12", [v12(False)],
           "the built-in fallback main speaker on its own")
    tuning("Tessik_Vanta_V12_V18S", "Tessik", "Vanta", "Vanta V12 with V18S", [v12(True), v18s()],
           "the built-in fallback main speaker with its subwoofer")
    tuning("Corvane_Arc_A10", "Corvane", "Arc", "Arc A10", [a10("Passive")],
           "two-way main through its passive crossover")
    tuning("Corvane_Arc_A10_2Way", "Corvane", "Arc", "Arc A10 bi-amplified", [a10("2Way")],
           "two-way main with an amplifier per way")
    tuning("Corvane_Arc_A10_A18S", "Corvane", "Arc", "Arc A10 with A18S", [a10("Passive", True), a18s()],
           "two-way main through its passive crossover with the subwoofer")
    tuning("Corvane_Arc_A10_2Way_A18S", "Corvane", "Arc", "Arc A10 bi-amplified with A18S",
           [a10("2Way", True), a18s()], "two-way main with an amplifier per way and the subwoofer")
    tuning("Corvane_Arc_A15", "Corvane", "Arc", "Arc A15", [a15("Passive")],
           "three-way main through its passive crossover")
    tuning("Corvane_Arc_A15_2Way", "Corvane", "Arc", "Arc A15 bi-amplified", [a15("2Way")],
           "three-way main: mid and high passive, the low way on its own amplifier")
    tuning("Corvane_Arc_A15_A18S", "Corvane", "Arc", "Arc A15 with A18S", [a15("2Way"), a18s()],
           "three-way main bi-amplified with its subwoofer")
    tuning("Corvane_Arc_A15_Passive_A18S", "Corvane", "Arc", "Arc A15 passive with A18S",
           [a15("Passive", True), a18s()], "three-way main through its passive crossover with the subwoofer")
    tuning("Corvane_Arc_P12", "Corvane", "Arc", "Arc P12", [p12()],
           "powered speaker: its amplifier is the powered-speaker amplifier record of the same name")
    tuning("Corvane_Arc_P12_A18S", "Corvane", "Arc", "Arc P12 with A18S", [p12(), a18s()],
           "powered speaker with the passive subwoofer")
    tuning("Custom_Custom_Custom", "Custom", "Custom", "Custom", [custom("Passive")],
           "a user-defined main speaker, flat")
    tuning("Custom_Custom_Custom_Sub", "Custom", "Custom", "Custom with sub", [custom("Passive"), custom("Subwoofer")],
           "a user-defined main speaker with a user-defined subwoofer")


# ------------------------------------------------------------ amplifiers
def data(selection, gain, max_input):
    return X("Data", {"Selection": selection, "MaxInput": max_input, "Gain": gain})


def spec(suggested, entries, sensitivity="", max_input="", bridge8=False, bridge4=False):
    return X("Specification", {"Selections": len(entries), "SuggestedSelection": suggested,
                               "Sensitivity": sensitivity, "MaxAnalogInput": max_input,
                               "Bridge8Ohms": "True" if bridge8 else "False",
                               "Bridge4Ohms": "True" if bridge4 else "False"}, entries)


def amplifier(stem, brand, series, model, name, specs, comment, powered=False):
    root = X("AmplifierData", {"Version": "1", "Name": name, "CodeName": stem.replace("_", ""), "Brand": brand,
                               "Series": series, "Model": model, "PoweredSpeaker": "True" if powered else "False",
                               "DSP": "False", "SourceProduct": PRODUCT, "TargetProduct": PRODUCT}, specs)
    write("AmplifierData", stem, root, comment)


def attenuator(gain, max_input):
    """The level selections of an input attenuator: 0, -3 and -6 dB."""
    return [data("%d dB" % -cut if cut else "0 dB", gain - cut, round(max_input + cut, 1)) for cut in (0, 3, 6)]


def gen_amplifiers():
    # A Kelvo amplifier: its settings are chosen by the largest analog input,
    # and each setting offers the input sensitivities.
    kelvo = []
    for max_input in (4, 9, 14):
        kelvo.append(spec("1.4V", [data("0.775V", 41, max_input), data("1V", 39, max_input),
                                   data("1.4V", 36, max_input)], max_input="+%d dBu" % max_input, bridge8=True))
    amplifier("Ambrel_Kelvo_K2", "Ambrel", "Kelvo", "K2", "Kelvo K2", kelvo,
              "Kelvo series: settings named by the largest analog input; bridges into 8 ohms")
    amplifier("Dravik_DA_DA-900", "Dravik", "DA", "DA-900", "DA-900",
              [spec("0 dB", attenuator(32, 5.2), sensitivity="1.4V", max_input="+5.2 dBu", bridge8=True)],
              "one sensitivity setting; bridges into 8 ohms only")
    amplifier("Dravik_DA_DA-2400", "Dravik", "DA", "DA-2400", "DA-2400",
              [spec("0 dB", attenuator(41, 0), sensitivity="0.775V", max_input="0 dBu", bridge4=True),
               spec("0 dB", attenuator(39, 2.2), sensitivity="1V", max_input="+2.2 dBu", bridge4=True),
               spec("0 dB", attenuator(36, 5.2), sensitivity="1.4V", max_input="+5.2 dBu", bridge4=True)],
              "three sensitivity settings; bridges into 4 ohms and more")
    amplifier("Corvane_Arc_P12", "Corvane", "Arc", "P12", "Arc P12 amplifier",
              [spec("0 dB", attenuator(30, 4), sensitivity="+4 dBu", max_input="+4 dBu")],
              "the amplifier inside the powered Arc P12", powered=True)
    amplifier("Custom_Custom_Custom", "Custom", "Custom", "Custom", "Custom",
              [spec("0", [data("0", 0, 20)], sensitivity="Custom", max_input="Custom")],
              "the amplifier a remembered choice falls back to when it is no longer listed; "
              "no limiter and no gain matching for it")


def write(folder, stem, root, comment):
    path = os.path.join(SOURCE, folder, stem + DATED + ".xml")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n')
        f.write("<!-- %s -->\n" % comment)
        f.write(root.render())


def gen(gen_module):
    global G
    G = gen_module
    for folder in ("SpeakerTunings", "AmplifierData"):
        path = os.path.join(SOURCE, folder)
        if os.path.isdir(path):
            for name in os.listdir(path):
                os.remove(os.path.join(path, name))
    gen_tunings()
    gen_amplifiers()
