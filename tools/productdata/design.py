"""The design file, curves and preset names (see gen_product_data.py)."""
import math


def default_chain():
    """The default user chain (three-way stereo) as a configuration string.
    Every structural property is written out: the codec's own defaults differ
    from the product's (6 PEQ bands, a 2-in/3-out mixer)."""
    grid = {}
    spans = {}

    def put(row, slot, cls, name, props=None, span=1):
        grid[(row, slot)] = ("CLASS", cls, name, props or [])
        for r in range(row + 1, row + span):
            grid[(r, slot)] = ("REF", name)

    two = [("NumChans", 2)]
    put(0, 0, "TarvoxRTA", "RTA")
    put(1, 0, "TarvoxSignalGenerator", "SignalGenerator")
    put(2, 0, "vellTarvoxPelkoInputMeters", "InputMeters", span=2)
    put(1, 1, "TarvoxMixer", "StereoMixer", [("NumInputs", 3), ("NumOutputs", 2)], span=3)
    put(1, 2, "TarvoxGEQ", "StereoGEQ", two, span=2)
    put(1, 3, "TarvoxPelkoTunoraPEQ", "RoomEQ", [("NumBands", 8), ("NumChans", 2)], span=2)
    put(1, 4, "TarvoxFenrix", "Fenrix", two, span=2)
    put(1, 5, "TarvoxSubHarmonicSynth", "SubharmonicSynth", two, span=2)
    put(1, 6, "TarvoxCompressor", "Compressor", two, span=2)
    put(1, 7, "TarvoxDelay", "Back Line Delay", [("MaxDelay", 100), ("NumChans", 2)], span=2)
    put(1, 8, "TarvoxCrossover", "Crossover", [("MonoSub", 0), ("NumBands", 3), ("NumSlots", 2)], span=6)
    for row, group in [(1, "High"), (3, "Mid"), (5, "Low")]:
        put(row, 9, "TarvoxPEQ", group + " Outputs PEQ", [("NumBands", 8), ("NumChans", 2), ("PEQType", 2)], span=2)
        put(row, 10, "TarvoxLimiter", group + " Outputs Limiter", two, span=2)
        put(row, 11, "TarvoxDelay", group + " Outputs Delay", [("MaxDelay", 10), ("NumChans", 2)], span=2)
    put(1, 12, "vellTarvoxPelkoOutputGains", "OutputGains", span=6)
    put(1, 13, "vellTarvoxPelkoOutputMeters", "OutputMeters", span=6)
    fields = ["PRESET", "Default"]
    for row in range(7):
        slots = [s for (r, s) in grid if r == row]
        fields.append("AUDIOPATH")
        for s in range(max(slots) + 1):
            e = grid.get((row, s))
            if e is None:
                fields.append("EMPTY")
            elif e[0] == "REF":
                fields.append(e[1])
            else:
                fields += ["CLASS", e[1], e[2]]
                for k, v in e[3]:
                    fields += [k, str(v)]
    return ",".join(fields) + ","


def gen(G, sys_classes):
    X = G.X
    sys_classes["wizard"](default_chain())
    sys_classes["choices"]()
    sys_classes["presets"]()
    sv = sys_classes["sv"]
    uenum = sys_classes["uenum"]
    node = X("VirtualDevice", {"Version": 1, "ClassID": 1100, "ClassName": "TarvoxPelko"}, [
        "the password survives a restart (current settings) but never travels in a preset; "
        "an empty password lets a network console in as the built-in user, so set one",
        sv("String", 1, "Password", "STRING", "", flags={"InPreset": "false", "InCurrent": "true"}),
        "Yes shuts the unit down; never stored",
        uenum(2, "Shutdown", ["No", "Yes"], 0, flags={"InPreset": "false", "InCurrent": "false"}),
        sv("String", 3, "DeviceName", "STRING", "Pelko", flags={"InPreset": "false", "InCurrent": "true"}),
    ])
    preset_vd = X("VirtualDevice", {"Version": 1, "ClassID": 1101, "ClassName": "TarvoxPelkoPreset"}, [
        "inputs: line left, line right, measurement microphone; outputs Out1..Out6",
        X("Input", {"Name": "In1", "Type": "Audio"}),
        X("Input", {"Name": "In2", "Type": "Audio"}),
        X("Input", {"Name": "In3", "Type": "Audio"}),
    ] + [X("Output", {"Name": "Out%d" % k, "Type": "Audio"}) for k in range(1, 7)])
    storage_vd = X("VirtualDevice", {"Version": 1, "ClassID": 1102, "ClassName": "TarvoxPelkoStorage"}, [])
    device = X("Device", {"Name": "TarvoxPelko", "ClassID": 1100}, [
        X("VirtualDeviceInstance", {"ID": 0, "ClassID": 1100, "Name": "Node"}, [
            X("ProcessingObjectInstance", {"ClassID": 1732, "ID": 1, "Name": "Wizard"}),
            X("ProcessingObjectInstance", {"ClassID": 1731, "ID": 2, "Name": "SetupWizardCurrentChoices"},
              [X("Property", {"Name": "Stored"}, text="No")]),
            X("ProcessingObjectInstance", {"ClassID": 1731, "ID": 3, "Name": "SetupWizardStoredChoices"},
              [X("Property", {"Name": "Stored"}, text="Yes")]),
        ]),
        "the processing chain: built by the wizard from the presets at start-up; the DSP "
        "compile needs the path property on this instance (a reload keeps it)",
        X("VirtualDeviceInstance", {"ID": 1, "ClassID": 1101, "Name": "Preset"}, [
            X("Property", {"Name": "OpenArchitecturePath"}, text="OA"),
        ]),
        X("VirtualDeviceInstance", {"ID": 2, "ClassID": 1102, "Name": "Storage"}, [
            X("ProcessingObjectInstance", {"ClassID": 1710, "ID": 1, "Name": "Presets"}),
        ]),
    ])
    G.write("xml/Config/TarvoxPelko.xml", X("Design", {"Version": 1}, [node, preset_vd, storage_vd, device]))
    curves(G)


def curve(G, rel, root, fn):
    pts = [G.X("DataPoint", {"Index": i, "Magnitude": "%.2f" % fn(i / 671.0)}) for i in range(672)]
    G.write(rel, G.X(root, {}, pts), "672 points, index 0 at the low end of the measured band")


def curves(G):
    def house(x, top):
        # a gentle low-end lift falling to 0 dB by a third of the band, then a tilt down
        return 6.0 * max(0.0, 1 - x / 0.33) ** 2 - top * max(0.0, x - 0.6) / 0.4

    curve(G, "xml/TargetCurves/750PersonRoom.xml", "TargetCurveData", lambda x: house(x, 4.0))
    curve(G, "xml/TargetCurves/750PersonRoomDT.xml", "TargetCurveData", lambda x: house(x, 2.0))
    curve(G, "xml/MicResponses/vellMerlux.xml", "MicrophoneResponse",
          lambda x: 1.5 * math.sin(math.pi * max(0.0, x - 0.8) / 0.4))
    names = ["Speech", "Music", "Live Band", "DJ", "Background Music", "Worship", "Conference", "Theatre",
             "Club", "Outdoor", "Karaoke", "Lecture", "Cinema", "Fitness", "Restaurant", "Bar", "Lounge",
             "Stage Monitor", "Rehearsal", "Announcement", "Party", "Acoustic", "Rock", "Jazz", "Classical"]
    import os
    path = os.path.join(G.ROOT, "factorypresets", "presetNames.txt")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(";".join(names) + "\n")
