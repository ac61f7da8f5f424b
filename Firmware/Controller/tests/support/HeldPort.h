#ifndef CONTROLLER_TESTS_HELDPORT_H
#define CONTROLLER_TESTS_HELDPORT_H

// A TCP port held by a bound socket that does not listen (yet), on every
// interface: until listen(), connections to it are refused, and no other
// program's choice of a free port lands on it, as one could between a probe
// and its use. A program given the port may still bind and listen on it
// meanwhile, as the unit's listeners set address re-use too.

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

namespace ControllerTest {

class HeldPort {
public:
    HeldPort() : acceptor(io)
    {
        acceptor.open(boost::asio::ip::tcp::v4());
        acceptor.set_option(boost::asio::ip::tcp::acceptor::reuse_address(true));
        acceptor.bind({boost::asio::ip::address_v4::any(), 0});
    }
    unsigned short port() const { return acceptor.local_endpoint().port(); }
    void listen() { acceptor.listen(); }

    boost::asio::io_context io;
    boost::asio::ip::tcp::acceptor acceptor;
};

} // namespace ControllerTest

#endif
