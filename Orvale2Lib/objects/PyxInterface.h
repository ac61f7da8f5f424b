#ifndef OV2_PYXINTERFACE_H
#define OV2_PYXINTERFACE_H

namespace OV2 {

class Device;

// The device-level facade through which the console reaches objects, SVs and
// attributes by local address. (Its operations come with the console work;
// the device creates and owns it.)
class PyxInterface {
public:
    explicit PyxInterface(Device* device) : m_device(device) {}
    PyxInterface(const PyxInterface&) = delete;
    PyxInterface& operator=(const PyxInterface&) = delete;
    virtual ~PyxInterface() = default;

    Device* getDevice() const { return m_device; }

private:
    Device* m_device;
};

} // namespace OV2

#endif
