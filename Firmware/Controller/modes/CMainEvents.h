#ifndef CONTROLLER_MODES_CMAINEVENTS_H
#define CONTROLLER_MODES_CMAINEVENTS_H

// Every event of the main-mode chart, in number order (the number is the
// position of its flag): X(S, number, name, entry, (types), (parameters),
// (arguments)).
// S is passed through untouched, so a state's handlers can be listed with
// S as the state. The entry operation is Main<entry>; only RecallRelease,
// StoreRelease and HomeTimer have an entry name of their own.
#define CMAIN_EVENTS(X, S) \
    X(S, 0, SelectPressed, SelectPressed, (), (), ())                                                                                                                       \
    X(S, 1, SelectHeld, SelectHeld, (), (), ())                                                                                                                             \
    X(S, 2, SelectReleased, SelectReleased, (), (), ())                                                                                                                     \
    X(S, 3, SelectRepeat, SelectRepeat, (), (), ())                                                                                                                         \
    X(S, 4, BackPressed, BackPressed, (), (), ())                                                                                                                           \
    X(S, 5, BackHeld, BackHeld, (), (), ())                                                                                                                                 \
    X(S, 6, WizardPressed, WizardPressed, (), (), ())                                                                                                                       \
    X(S, 7, WizardHeld, WizardHeld, (), (), ())                                                                                                                             \
    X(S, 8, RecallPressed, RecallPressed, (), (), ())                                                                                                                       \
    X(S, 9, RecallRelease, RecallReleased, (), (), ())                                                                                                                      \
    X(S, 10, RecallHeld, RecallHeld, (), (), ())                                                                                                                            \
    X(S, 11, StorePressed, StorePressed, (), (), ())                                                                                                                        \
    X(S, 12, StoreRelease, StoreReleased, (), (), ())                                                                                                                       \
    X(S, 13, StoreHeld, StoreHeld, (), (), ())                                                                                                                              \
    X(S, 14, UtilityPressed, UtilityPressed, (), (), ())                                                                                                                    \
    X(S, 15, UtilityHeld, UtilityHeld, (), (), ())                                                                                                                          \
    X(S, 16, GEQPressed, GEQPressed, (), (), ())                                                                                                                            \
    X(S, 17, GEQRelease, GEQRelease, (), (), ())                                                                                                                            \
    X(S, 18, GEQHeld, GEQHeld, (), (), ())                                                                                                                                  \
    X(S, 19, XOVERPressed, XOVERPressed, (), (), ())                                                                                                                        \
    X(S, 20, XOVERRelease, XOVERRelease, (), (), ())                                                                                                                        \
    X(S, 21, XOVERHeld, XOVERHeld, (), (), ())                                                                                                                              \
    X(S, 22, PEQPressed, PEQPressed, (), (), ())                                                                                                                            \
    X(S, 23, PEQRelease, PEQRelease, (), (), ())                                                                                                                            \
    X(S, 24, PEQHeld, PEQHeld, (), (), ())                                                                                                                                  \
    X(S, 25, FenrixPressed, FenrixPressed, (), (), ())                                                                                                                      \
    X(S, 26, FenrixRelease, FenrixRelease, (), (), ())                                                                                                                      \
    X(S, 27, FenrixHeld, FenrixHeld, (), (), ())                                                                                                                            \
    X(S, 28, CompressorPressed, CompressorPressed, (), (), ())                                                                                                              \
    X(S, 29, CompressorRelease, CompressorRelease, (), (), ())                                                                                                              \
    X(S, 30, CompressorHeld, CompressorHeld, (), (), ())                                                                                                                    \
    X(S, 31, DelayPressed, DelayPressed, (), (), ())                                                                                                                        \
    X(S, 32, DelayRelease, DelayRelease, (), (), ())                                                                                                                        \
    X(S, 33, DelayHeld, DelayHeld, (), (), ())                                                                                                                              \
    X(S, 34, SubharmonicPressed, SubharmonicPressed, (), (), ())                                                                                                            \
    X(S, 35, SubharmonicRelease, SubharmonicRelease, (), (), ())                                                                                                            \
    X(S, 36, SubharmonicHeld, SubharmonicHeld, (), (), ())                                                                                                                  \
    X(S, 37, LimiterPressed, LimiterPressed, (), (), ())                                                                                                                    \
    X(S, 38, LimiterRelease, LimiterRelease, (), (), ())                                                                                                                    \
    X(S, 39, LimiterHeld, LimiterHeld, (), (), ())                                                                                                                          \
    X(S, 40, RTAPressed, RTAPressed, (), (), ())                                                                                                                            \
    X(S, 41, RTARelease, RTARelease, (), (), ())                                                                                                                            \
    X(S, 42, RTAHeld, RTAHeld, (), (), ())                                                                                                                                  \
    X(S, 43, Encoder, Encoder, (int, unsigned long), (int steps, unsigned long time), (steps, time))                                                                        \
    X(S, 44, WizardStateChange, WizardStateChange, (unsigned int), (unsigned int value), (value))                                                                           \
    X(S, 45, WizardEventChange, WizardEventChange, (unsigned int), (unsigned int value), (value))                                                                           \
    X(S, 46, WizardRunAllChange, WizardRunAllChange, (unsigned int), (unsigned int value), (value))                                                                         \
    X(S, 47, WizardStartFromChange, WizardStartFromChange, (unsigned int), (unsigned int value), (value))                                                                   \
    X(S, 48, WizardChoiceChange, WizardChoiceChange, (unsigned int), (unsigned int value), (value))                                                                         \
    X(S, 49, SampleRateChange, SampleRateChange, (unsigned int), (unsigned int value), (value))                                                                             \
    X(S, 50, ConfigurationChangeStart, ConfigurationChangeStart, (), (), ())                                                                                                \
    X(S, 51, ConfigurationChangeDone, ConfigurationChangeDone, (), (), ())                                                                                                  \
    X(S, 52, RtaMeterChange, RtaMeterChange, (unsigned int, float), (unsigned int band, float value), (band, value))                                                        \
    X(S, 53, AllRtaMetersChange, AllRtaMetersChange, (const float*), (const float* levels), (levels))                                                                       \
    X(S, 54, RtaRateChange, RtaRateChange, (unsigned int), (unsigned int value), (value))                                                                                   \
    X(S, 55, RtaGainChange, RtaGainChange, (float), (float value), (value))                                                                                                 \
    X(S, 56, RtaGeneratorChange, RtaGeneratorChange, (unsigned int), (unsigned int value), (value))                                                                         \
    X(S, 57, RtaAmplitudeChange, RtaAmplitudeChange, (float), (float value), (value))                                                                                       \
    X(S, 58, EqEnableChange, EqEnableChange, (unsigned int, bool), (unsigned int side, bool value), (side, value))                                                          \
    X(S, 59, EqQuickCurveChange, EqQuickCurveChange, (unsigned int, unsigned int), (unsigned int side, unsigned int value), (side, value))                                  \
    X(S, 60, EqBandGainChange, EqBandGainChange, (unsigned int, unsigned int, float), (unsigned int side, unsigned int band, float value), (side, band, value))             \
    X(S, 61, LimiterEnableChange, LimiterEnableChange, (unsigned int, bool), (unsigned int band, bool value), (band, value))                                                \
    X(S, 62, LimiterGlidekChange, LimiterGlidekChange, (unsigned int, unsigned int), (unsigned int band, unsigned int value), (band, value))                                \
    X(S, 63, LimiterThresholdChange, LimiterThresholdChange, (unsigned int, float), (unsigned int band, float value), (band, value))                                        \
    X(S, 64, LimiterThresholdMeterChange, LimiterThresholdMeterChange, (unsigned int, unsigned int), (unsigned int band, unsigned int value), (band, value))                \
    X(S, 65, LimiterGainReductionMeterChange, LimiterGainReductionMeterChange, (unsigned int, float), (unsigned int band, float value), (band, value))                      \
    X(S, 66, CompressorEnableChange, CompressorEnableChange, (bool), (bool value), (value))                                                                                 \
    X(S, 67, CompressorTypeChange, CompressorTypeChange, (unsigned int), (unsigned int value), (value))                                                                     \
    X(S, 68, CompressorThresholdChange, CompressorThresholdChange, (float), (float value), (value))                                                                         \
    X(S, 69, CompressorRatioChange, CompressorRatioChange, (float), (float value), (value))                                                                                 \
    X(S, 70, CompressorGainChange, CompressorGainChange, (float), (float value), (value))                                                                                   \
    X(S, 71, CompressorGlidekChange, CompressorGlidekChange, (unsigned int), (unsigned int value), (value))                                                                 \
    X(S, 72, CompressorThresholdMeterChange, CompressorThresholdMeterChange, (unsigned int), (unsigned int value), (value))                                                 \
    X(S, 73, CompressorGainReductionMeterChange, CompressorGainReductionMeterChange, (float), (float value), (value))                                                       \
    X(S, 74, PeqEnableChange, PeqEnableChange, (unsigned int, bool), (unsigned int block, bool value), (block, value))                                                      \
    X(S, 75, PeqFlattenChange, PeqFlattenChange, (unsigned int, unsigned int), (unsigned int block, unsigned int value), (block, value))                                    \
    X(S, 76, PeqTypeChange, PeqTypeChange, (unsigned int, unsigned int, unsigned int), (unsigned int block, unsigned int band, unsigned int value), (block, band, value))   \
    X(S, 77, PeqFrequencyChange, PeqFrequencyChange, (unsigned int, unsigned int, float), (unsigned int block, unsigned int band, float value), (block, band, value))       \
    X(S, 78, PeqGainChange, PeqGainChange, (unsigned int, unsigned int, float), (unsigned int block, unsigned int band, float value), (block, band, value))                 \
    X(S, 79, PeqQChange, PeqQChange, (unsigned int, unsigned int, float), (unsigned int block, unsigned int band, float value), (block, band, value))                       \
    X(S, 80, PeqSlopeChange, PeqSlopeChange, (unsigned int, unsigned int, unsigned int), (unsigned int block, unsigned int band, unsigned int value), (block, band, value)) \
    X(S, 81, FenrixEnableChange, FenrixEnableChange, (int), (int value), (value))                                                                                           \
    X(S, 82, FenrixClearAllChange, FenrixClearAllChange, (int), (int value), (value))                                                                                       \
    X(S, 83, FenrixClearLiveChange, FenrixClearLiveChange, (int), (int value), (value))                                                                                     \
    X(S, 84, FenrixModeChange, FenrixModeChange, (int), (int value), (value))                                                                                               \
    X(S, 85, FenrixTypeChange, FenrixTypeChange, (int), (int value), (value))                                                                                               \
    X(S, 86, FenrixFixedFiltersChange, FenrixFixedFiltersChange, (unsigned int), (unsigned int value), (value))                                                             \
    X(S, 87, FenrixLiveLiftChange, FenrixLiveLiftChange, (int), (int value), (value))                                                                                       \
    X(S, 88, FenrixLiftAfterChange, FenrixLiftAfterChange, (int), (int value), (value))                                                                                     \
    X(S, 89, FenrixFilterFreqChange, FenrixFilterFreqChange, (unsigned int, float), (unsigned int filter, float value), (filter, value))                                    \
    X(S, 90, FenrixFilterQChange, FenrixFilterQChange, (unsigned int, float), (unsigned int filter, float value), (filter, value))                                          \
    X(S, 91, FenrixFilterGainChange, FenrixFilterGainChange, (unsigned int, float), (unsigned int filter, float value), (filter, value))                                    \
    X(S, 92, XoverSubHighPassFreqChange, XoverSubHighPassFreqChange, (float), (float value), (value))                                                                       \
    X(S, 93, XoverSubHighPassTypeChange, XoverSubHighPassTypeChange, (int), (int value), (value))                                                                           \
    X(S, 94, XoverSubGainChange, XoverSubGainChange, (float), (float value), (value))                                                                                       \
    X(S, 95, XoverSubLowPassFreqChange, XoverSubLowPassFreqChange, (float), (float value), (value))                                                                         \
    X(S, 96, XoverSubLowPassTypeChange, XoverSubLowPassTypeChange, (int), (int value), (value))                                                                             \
    X(S, 97, XoverSubPolarityChange, XoverSubPolarityChange, (int), (int value), (value))                                                                                   \
    X(S, 98, XoverBand3HighPassFreqChange, XoverBand3HighPassFreqChange, (float), (float value), (value))                                                                   \
    X(S, 99, XoverBand3HighPassTypeChange, XoverBand3HighPassTypeChange, (int), (int value), (value))                                                                       \
    X(S, 100, XoverBand3GainChange, XoverBand3GainChange, (float), (float value), (value))                                                                                  \
    X(S, 101, XoverBand3LowPassFreqChange, XoverBand3LowPassFreqChange, (float), (float value), (value))                                                                    \
    X(S, 102, XoverBand3LowPassTypeChange, XoverBand3LowPassTypeChange, (int), (int value), (value))                                                                        \
    X(S, 103, XoverBand3PolarityChange, XoverBand3PolarityChange, (int), (int value), (value))                                                                              \
    X(S, 104, XoverBand2HighPassFreqChange, XoverBand2HighPassFreqChange, (float), (float value), (value))                                                                  \
    X(S, 105, XoverBand2HighPassTypeChange, XoverBand2HighPassTypeChange, (int), (int value), (value))                                                                      \
    X(S, 106, XoverBand2GainChange, XoverBand2GainChange, (float), (float value), (value))                                                                                  \
    X(S, 107, XoverBand2LowPassFreqChange, XoverBand2LowPassFreqChange, (float), (float value), (value))                                                                    \
    X(S, 108, XoverBand2LowPassTypeChange, XoverBand2LowPassTypeChange, (int), (int value), (value))                                                                        \
    X(S, 109, XoverBand2PolarityChange, XoverBand2PolarityChange, (int), (int value), (value))                                                                              \
    X(S, 110, XoverBand1HighPassFreqChange, XoverBand1HighPassFreqChange, (float), (float value), (value))                                                                  \
    X(S, 111, XoverBand1HighPassTypeChange, XoverBand1HighPassTypeChange, (int), (int value), (value))                                                                      \
    X(S, 112, XoverBand1GainChange, XoverBand1GainChange, (float), (float value), (value))                                                                                  \
    X(S, 113, XoverBand1LowPassFreqChange, XoverBand1LowPassFreqChange, (float), (float value), (value))                                                                    \
    X(S, 114, XoverBand1LowPassTypeChange, XoverBand1LowPassTypeChange, (int), (int value), (value))                                                                        \
    X(S, 115, XoverBand1PolarityChange, XoverBand1PolarityChange, (int), (int value), (value))                                                                              \
    X(S, 116, SubHEnableChange, SubHEnableChange, (int), (int value), (value))                                                                                              \
    X(S, 117, SubHLevelChange, SubHLevelChange, (unsigned int), (unsigned int value), (value))                                                                              \
    X(S, 118, SubHLevel2436Change, SubHLevel2436Change, (unsigned int), (unsigned int value), (value))                                                                      \
    X(S, 119, SubHLevel3656Change, SubHLevel3656Change, (unsigned int), (unsigned int value), (value))                                                                      \
    X(S, 120, SubHSubSynthMeterChange, SubHSubSynthMeterChange, (float), (float value), (value))                                                                            \
    X(S, 121, SubHLowerBandMeterChange, SubHLowerBandMeterChange, (float), (float value), (value))                                                                          \
    X(S, 122, SubHUpperBandMeterChange, SubHUpperBandMeterChange, (float), (float value), (value))                                                                          \
    X(S, 123, DelayEnableLowChange, DelayEnableLowChange, (int), (int value), (value))                                                                                      \
    X(S, 124, DelayEnableMidChange, DelayEnableMidChange, (int), (int value), (value))                                                                                      \
    X(S, 125, DelayEnableHighChange, DelayEnableHighChange, (int), (int value), (value))                                                                                    \
    X(S, 126, DelayEnablePreChange, DelayEnablePreChange, (int), (int value), (value))                                                                                      \
    X(S, 127, DelayLengthLowChange, DelayLengthLowChange, (int), (int value), (value))                                                                                      \
    X(S, 128, DelayLengthMidChange, DelayLengthMidChange, (int), (int value), (value))                                                                                      \
    X(S, 129, DelayLengthHighChange, DelayLengthHighChange, (int), (int value), (value))                                                                                    \
    X(S, 130, DelayLengthPreChange, DelayLengthPreChange, (int), (int value), (value))                                                                                      \
    X(S, 131, HomeTimer, HomeTimerDone, (), (), ())

#endif
