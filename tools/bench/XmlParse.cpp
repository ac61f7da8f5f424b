// A bare TinyXML parse of the given files, the yardstick of the model's
// start-up cost (run under callgrind by tools/bench-model.py).
//
// bench-xml-parse file...

#include <tinyxml.h>

#include <cstdio>

int main(int argc, char** argv)
{
    int failed = 0;
    for (int i = 1; i < argc; ++i) {
        TiXmlDocument document;
        if (!document.LoadFile(argv[i])) {
            std::fprintf(stderr, "%s: %s\n", argv[i], document.ErrorDesc());
            ++failed;
        }
    }
    std::printf("%d files, %d failed\n", argc - 1, failed);
    return failed == 0 ? 0 : 1;
}
