/*
 * Turns each outgoing call into an object: the constructor hands a type code and a fresh serial
 * number to Message and keeps the arguments as members, and SerializePayload puts them on a stream
 * later. Requests with the same payload shape share one template over Message::Type, so a concrete
 * class adds little more than a name and a code. ResponseType ties a request at compile time to
 * the class from Responses.h that parses its answer. The requests draw on one shared counter, so
 * numbers follow the order of construction.
 */
#ifndef TOLVANE_REQUESTS_H
#define TOLVANE_REQUESTS_H

#include <memory>

#include "brisant/BrisantAddress.h"
#include "brisant/Coordinate.h"
#include "brisant/Message.h"
#include "messages/Responses.h"
#include "properties/Property.h"
#include "strings/TolvaneString.h"

// The requests the model sends to the DSP. Constructing one takes the next
// serial number; its fields are given in payload order. Each names the class
// that answers it as ResponseType.
class Request : public Message {
public:
    // The counter's value; the counter moves on (after 65535 comes 0).
    static short TakeSerialNumber() { return static_cast<short>(_nextSerialNumber.fetch_add(1)); }

protected:
    // Protected, so the type code is picked by a derived class and not by the caller. The number
    // is spent even if the request is never sent. Since it is drawn with fetch_add, requests built
    // on different threads get different numbers until the counter wraps. Counter value 40000
    // becomes the short -25536, which has the same 16 bits.
    explicit Request(Type type) : Message(type, TakeSerialNumber()) {}
};

// No payload.
class SimpleRequest : public Request {
public:
    // Returns 0 and leaves the stream untouched, so the type code and serial number say
    // everything.
    int SerializePayload(TxMessageStream&) const override { return 0; }

protected:
    using Request::Request;
};

// Joins a code and an answer class into a type of its own. A further request without payload needs
// one line below, provided its code exists in Message.
template <Message::Type Code, class Response> class SimpleRequestOf : public SimpleRequest {
public:
    using ResponseType = Response;
    SimpleRequestOf() : SimpleRequest(Code) {}
};

// These classes have no constructor of their own: the implicit one runs that of SimpleRequestOf,
// which supplies the code.
class ProtocolInfoRequest : public SimpleRequestOf<Message::kProtocolInfoRequest, ProtocolInfoResponse> {};
// Names and paths are all answered by StringResponse, so the type code of an answer does not tell
// which of them it holds.
class ModuleNameRequest : public SimpleRequestOf<Message::kModuleNameRequest, StringResponse> {};
class ParamNameRequest : public SimpleRequestOf<Message::kParamNameRequest, StringResponse> {};
class MeterNameRequest : public SimpleRequestOf<Message::kMeterNameRequest, StringResponse> {};
class ModulePathRequest : public SimpleRequestOf<Message::kModulePathRequest, StringResponse> {};
class ParamPathRequest : public SimpleRequestOf<Message::kParamPathRequest, StringResponse> {};
class MeterPathRequest : public SimpleRequestOf<Message::kMeterPathRequest, StringResponse> {};
class ParamIsActiveRequest : public SimpleRequestOf<Message::kParamIsActiveRequest, BoolResponse> {};
class MeterIsActiveRequest : public SimpleRequestOf<Message::kMeterIsActiveRequest, BoolResponse> {};
class ParamInfoRequest : public SimpleRequestOf<Message::kParamInfoRequest, ParamInfoResponse> {};
class MeterInfoRequest : public SimpleRequestOf<Message::kMeterInfoRequest, MeterInfoResponse> {};
class RemoveAllModuleListenersRequest
    : public SimpleRequestOf<Message::kRemoveAllModuleListenersRequest, SuccessResponse> {};
class SendReconfigureRequest : public SimpleRequestOf<Message::kSendReconfigureRequest, SuccessResponse> {};

// One string: the name of a submodule, param or meter.
template <Message::Type Code> class StringRequest : public Request {
public:
    using ResponseType = AddressesResponse;
    // Explicit, so that a string is not turned into a request, and a serial number spent, by an
    // implicit conversion.
    explicit StringRequest(Tolvane::String const& text) : Request(Code), m_text(text) {}
    int SerializePayload(TxMessageStream& stream) const override;

private:
    // Kept as a member because the payload is written after the constructor has returned.
    Tolvane::String m_text;
};

// The inherited constructor is public although the using-declaration stands in the private part:
// inherited constructors keep the access they have in the base. The same goes for the classes
// below that are built this way.
class NamedSubmoduleAddressRequest : public StringRequest<Message::kNamedSubmoduleAddressRequest> {
    using StringRequest::StringRequest;
};
class NamedParamAddressRequest : public StringRequest<Message::kNamedParamAddressRequest> {
    using StringRequest::StringRequest;
};
class NamedMeterAddressRequest : public StringRequest<Message::kNamedMeterAddressRequest> {
    using StringRequest::StringRequest;
};

// The continuation address of a listing (empty for the first page).
template <Message::Type Code> class AddressesRequest : public Request {
public:
    using ResponseType = AddressesResponse;
    // To walk a listing, start with an empty address, then build a new request from the
    // continuation of each AddressesResponse until that is empty. Three pages take three request
    // objects, because an object keeps the serial number it was built with.
    explicit AddressesRequest(CBrisantAddress const& continuation) : Request(Code), m_continuation(continuation) {}
    int SerializePayload(TxMessageStream& stream) const override;

private:
    CBrisantAddress m_continuation;
};

class SubmoduleAddressesRequest : public AddressesRequest<Message::kSubmoduleAddressesRequest> {
    using AddressesRequest::AddressesRequest;
};
class ParamAddressesRequest : public AddressesRequest<Message::kParamAddressesRequest> {
    using AddressesRequest::AddressesRequest;
};
class MeterAddressesRequest : public AddressesRequest<Message::kMeterAddressesRequest> {
    using AddressesRequest::AddressesRequest;
};

// One element.
template <Message::Type Code> class ValueRequest : public Request {
public:
    using ResponseType = FloatResponse;
    // The coordinate is stored as given, with no range check at this point.
    explicit ValueRequest(Coordinate const& element) : Request(Code), m_element(element) {}
    int SerializePayload(TxMessageStream& stream) const override;

private:
    Coordinate m_element;
};

class ParamValueRequest : public ValueRequest<Message::kParamValueRequest> {
    using ValueRequest::ValueRequest;
};
class MeterValueRequest : public ValueRequest<Message::kMeterValueRequest> {
    using ValueRequest::ValueRequest;
};

// A value to render and its element.
template <Message::Type Code> class ValueTextRequest : public Request {
public:
    using ResponseType = StringResponse;
    // Carries the number itself, where ValueRequest carries just an element, so the text asked for
    // is that of the caller's value.
    ValueTextRequest(float value, Coordinate const& element) : Request(Code), m_value(value), m_element(element) {}
    int SerializePayload(TxMessageStream& stream) const override;

private:
    float m_value;
    Coordinate m_element;
};

class ParamValueTextRequest : public ValueTextRequest<Message::kParamValueTextRequest> {
    using ValueTextRequest::ValueTextRequest;
};
class MeterValueTextRequest : public ValueTextRequest<Message::kMeterValueTextRequest> {
    using ValueTextRequest::ValueTextRequest;
};

// A tick number.
template <Message::Type Code> class TickValueTextRequest : public Request {
public:
    using ResponseType = StringResponse;
    // The tick is passed on as given, without a check against the numTicks of the info responses.
    explicit TickValueTextRequest(int tick) : Request(Code), m_tick(tick) {}
    int SerializePayload(TxMessageStream& stream) const override;

private:
    int m_tick;
};

class ParamTickValueTextRequest : public TickValueTextRequest<Message::kParamTickValueTextRequest> {
    using TickValueTextRequest::TickValueTextRequest;
};
class MeterTickValueTextRequest : public TickValueTextRequest<Message::kMeterTickValueTextRequest> {
    using TickValueTextRequest::TickValueTextRequest;
};

// Module listeners: an int32 0. A removal travels with the addition's code and
// payload; nothing in the system sends either.
class AddModuleListenerRequest : public Request {
public:
    using ResponseType = SuccessResponse;
    AddModuleListenerRequest() : Request(kAddModuleListenerRequest) {}
    int SerializePayload(TxMessageStream& stream) const override;
};

class RemoveModuleListenerRequest : public AddModuleListenerRequest {};

// Not answered by a bare SuccessResponse: the caller gets back whether the value was accepted, and
// a value.
class SetParamValueRequest : public Request {
public:
    using ResponseType = SetParamValueResponse;
    // The context pointer is converted to a CBrisantAddress in the initializer list, so the object
    // holds an address and not a raw pointer.
    SetParamValueRequest(float value, Coordinate const& element, void const* context, bool flag)
        : Request(kSetParamValueRequest), m_value(value), m_element(element), m_context(context), m_flag(flag)
    {
    }
    int SerializePayload(TxMessageStream& stream) const override;

private:
    float m_value;
    Coordinate m_element;
    CBrisantAddress m_context;
    bool m_flag;
};

// A DSP block to create: its class name and label.
class SendPOSpecRequest : public Request {
public:
    using ResponseType = SuccessResponse;
    // Both arguments have the same type, so a swapped pair still compiles: the class name comes
    // first.
    SendPOSpecRequest(Tolvane::String const& className, Tolvane::String const& label)
        : Request(kSendPOSpecRequest), m_className(className), m_label(label)
    {
    }
    int SerializePayload(TxMessageStream& stream) const override;

private:
    Tolvane::String m_className;
    Tolvane::String m_label;
};

// One property of a block: label, name, type code and value.
class SendPOSpecPropertyRequest : public Request {
public:
    using ResponseType = SuccessResponse;
    // Clone gives the request a property of its own, so the caller may change or destroy the
    // original before the payload is written. A copy by value is not possible, as CProperty is
    // abstract.
    SendPOSpecPropertyRequest(Tolvane::String const& label, CProperty const& property)
        : Request(kSendPOSpecPropertyRequest), m_label(label), m_property(property.Clone())
    {
    }
    int SerializePayload(TxMessageStream& stream) const override;

private:
    Tolvane::String m_label;
    // Owns the clone; deleting it runs CProperty's operator delete, which takes it off the count
    // of property copies. This member also makes the request non-copyable.
    std::unique_ptr<CProperty> m_property;
};

class SendRouteRequest : public Request {
public:
    using ResponseType = SuccessResponse;
    // The arguments are two pairs of name and port, then last: ("a", 0, "b", 1, 0) goes from port
    // 0 of a to port 1 of b with last 0. The ints are stored unchecked.
    SendRouteRequest(Tolvane::String const& source, int sourcePort, Tolvane::String const& destination,
                     int destinationPort, int last)
        : Request(kSendRouteRequest), m_source(source), m_sourcePort(sourcePort), m_destination(destination),
          m_destinationPort(destinationPort), m_last(last)
    {
    }
    int SerializePayload(TxMessageStream& stream) const override;

private:
    Tolvane::String m_source;
    int m_sourcePort;
    Tolvane::String m_destination;
    int m_destinationPort;
    int m_last;
};

#endif
