// The widget speaks plain HTTP only (the transfer refuses every other
// protocol), yet libcurl's dependencies bring GnuTLS along, whose library
// constructor sets itself up at load time: reads its configuration, loads
// PKCS #11 modules and fills about 1 MB of pages that nothing here ever
// uses. GnuTLS's header offers the program a way to decline that; the
// program must export what the macro defines, see CMakeLists.txt. A program
// that used GnuTLS would have to call gnutls_global_init itself; this one
// never calls GnuTLS at all.
#include <gnutls/gnutls.h>

extern "C" {
GNUTLS_SKIP_GLOBAL_INIT
}
