#ifndef MODEL_FACTORYPRESETSETTINGS_H
#define MODEL_FACTORYPRESETSETTINGS_H

// What the shipped factory presets change from the design's defaults, on the
// default chain. Each value is the text a console would set; the preset maker
// sets it through the SV's law, so a text the product refuses never ships.

#include <vector>

struct FactoryPresetSetting {
    const char* object; // in the processing VD "Preset"
    const char* sv;
    const char* text;
};

struct FactoryPreset {
    unsigned position; // factory position 1..25; its name is the names list's entry
    std::vector<FactoryPresetSetting> settings;
};

inline const std::vector<FactoryPreset>& factoryPresets()
{
    static const std::vector<FactoryPreset> presets = {
        {1, // Speech: low cut, presence lift, gentle levelling
         {{"StereoGEQ", "GraphicEQ", "On"},
          {"StereoGEQ", "63 Hz", "-6"},
          {"StereoGEQ", "125 Hz", "-3"},
          {"StereoGEQ", "2.5 kHz", "2"},
          {"StereoGEQ", "3.15 kHz", "3"},
          {"Compressor", "Compressor", "On"},
          {"Compressor", "Threshold", "-20"},
          {"Compressor", "Ratio", "3"},
          {"Fenrix", "Fenrix", "On"}}},
        {2, // Music: flat with light program compression
         {{"Compressor", "Compressor", "On"}, {"Compressor", "Threshold", "-10"}, {"Compressor", "Ratio", "2"}}},
        {3, // Live Band: feedback control and subharmonics
         {{"Fenrix", "Fenrix", "On"},
          {"Fenrix", "LiveLiftEnable", "On"},
          {"SubharmonicSynth", "SubharmonicSynth", "On"},
          {"SubharmonicSynth", "Subharmonics", "30"}}},
        {4, // DJ: bass lift, harder compression, subharmonics
         {{"StereoGEQ", "GraphicEQ", "On"},
          {"StereoGEQ", "50 Hz", "4"},
          {"StereoGEQ", "63 Hz", "3"},
          {"Compressor", "Compressor", "On"},
          {"Compressor", "Threshold", "-12"},
          {"Compressor", "Ratio", "4"},
          {"SubharmonicSynth", "SubharmonicSynth", "On"},
          {"SubharmonicSynth", "Subharmonics", "60"}}},
        {5, // Background Music: softer top, steady level
         {{"StereoGEQ", "GraphicEQ", "On"},
          {"StereoGEQ", "8.0 kHz", "-2"},
          {"StereoGEQ", "10.0 kHz", "-3"},
          {"Compressor", "Compressor", "On"},
          {"Compressor", "Threshold", "-24"},
          {"Compressor", "Ratio", "4"}}},
    };
    return presets;
}

#endif
