// The widget speaks plain HTTP only (the transfer refuses every other
// protocol), yet libcurl's dependencies bring GnuTLS along, whose library
// constructor sets itself up at load time: reads its configuration, loads
// PKCS #11 modules and fills about 1 MB of pages that nothing here ever
// uses. GnuTLS asks this symbol of the program (the hook its
// GNUTLS_SKIP_GLOBAL_INIT macro defines) before doing so; the program must
// export it, see CMakeLists.txt. A program that used GnuTLS would have to
// call gnutls_global_init itself; this one never calls GnuTLS at all.
extern "C" __attribute__((visibility("default"), used)) int _gnutls_global_init_skip() { return 1; }
