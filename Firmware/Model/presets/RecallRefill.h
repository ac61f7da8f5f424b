#ifndef MODEL_RECALLREFILL_H
#define MODEL_RECALLREFILL_H

// Held around SV writes that put back what a preset recall set, once the DSP
// answers it: a fixed feedback filter the recall sent to the DSP, shown again
// when the DSP reports it. Those writes finish the recall, so the preset
// store does not count them as a change of the recalled preset. Only the
// writes made on the holding thread while it holds one count as a refill.
class RecallRefill {
public:
    RecallRefill();
    ~RecallRefill();
    RecallRefill(const RecallRefill&) = delete;
    RecallRefill& operator=(const RecallRefill&) = delete;

    // True while this thread holds one.
    static bool held();
};

#endif
