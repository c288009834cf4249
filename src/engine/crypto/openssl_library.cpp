/*
 * Loads the TLS library by name while the program runs and stands in for the OpenSSL functions
 * that the program calls. A caller reaches a forwarder with OpenSSL's own name and signature; it
 * looks up the real function by that name, opening the library if need be, keeps the address and
 * passes the arguments on. The library's name, its handle and the lock over both live in one
 * shared object, while each forwarder has its own cached address. A name must be set before the
 * library is loaded to have an effect. A failed load or lookup throws from the forwarder itself.
 */
#include "engine/crypto/openssl_library.h"

#include "engine/base/loaded_library.h"
#include "engine/crypto/cipher.h"

#include <fmt/core.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/ocsp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <utility>

namespace kvr::engine {
namespace {

// The mutex guards both other fields. Once library is set, nothing here replaces or closes it,
// which keeps the addresses that Find has handed out usable.
struct Loader {
    std::mutex mutex;
    std::string name = OpenSslLibrary::DefaultName;
    std::optional<LoadedLibrary> library;
};

/// Never destroyed, since a call may come as the process ends.
Loader& loader() {
    static Loader& loader = *new Loader;
    return loader;
}

// The caller must hold the loader's mutex, as Load and Find do. A failure leaves library empty, so
// a later call tries again, with a new name if SetName has given one.
LoadedLibrary& loaded(Loader& loader) {
    if (!loader.library) {
        // Opened in a local first: the shared field is filled only with a library that did open,
        // and the error text is read before the local goes away.
        LoadedLibrary library(loader.name);
        if (!library.IsOpen())
            throw CryptographicException(fmt::format("The TLS library cannot be loaded: {}", library.Error()));
        loader.library = std::move(library);
    }
    return *loader.library;
}

/// The library's own function behind the entry point `Entry`, found on the first call and kept. Any thread.
template <auto Entry>
decltype(Entry) real(const char* symbol) {
    // There is one slot for each function, not for each signature: EVP_md5 and EVP_sha1 have the
    // same type but separate slots. Acquire and release make sure that a thread which sees the
    // address also sees the loading that led to it.
    static std::atomic<decltype(Entry)> found = nullptr;
    decltype(Entry) function = found.load(std::memory_order_acquire);
    // Two threads may both find null here and look the symbol up; both then store the same
    // address. When Find throws, the slot stays null and the next call tries again.
    if (!function) {
        function = reinterpret_cast<decltype(Entry)>(OpenSslLibrary::Find(symbol));
        found.store(function, std::memory_order_release);
    }
    return function;
}

}  // namespace

// Takes effect only while no library is loaded, since the name is read just before opening.
void OpenSslLibrary::SetName(std::string name) {
    Loader& state = loader();
    const std::scoped_lock lock(state.mutex);
    state.name = std::move(name);
}

// Brings the load forward, so that a failure is thrown here and not from whichever OpenSSL call
// comes first.
void OpenSslLibrary::Load() {
    Loader& state = loader();
    const std::scoped_lock lock(state.mutex);
    loaded(state);
}

// Loads the library if needed. The mutex is not recursive, so nothing called while it is held may
// come back into SetName, Load or a forwarder whose address is not yet cached.
void* OpenSslLibrary::Find(const char* symbol) {
    Loader& state = loader();
    const std::scoped_lock lock(state.mutex);
    LoadedLibrary& library = loaded(state);
    void* address = nullptr;
    if (!library.Find(address, symbol))
        throw CryptographicException(fmt::format("The TLS library cannot be used: {}", library.Error()));
    return address;
}

}  // namespace kvr::engine

// Every function of the TLS and cipher libraries that the app, the TLS streams of the network headers and the tests'
// own authority call, with the signature that the libraries' headers declare, so that the compiler checks each one.
// They are ours and hidden, so the libraries, once loaded, still bind to one another. A call to a function that is
// missing here fails to link: add it in its place, in the same form. Freeing nothing needs no library, as a destructor
// may do that where the library could not be loaded and nothing may be thrown.
#define KVR_FORWARD(function, ...) return kvr::engine::real<&function>(#function)(__VA_ARGS__)

#pragma GCC visibility push(hidden)
extern "C" {
// clang-format off
int ASN1_INTEGER_set(ASN1_INTEGER* a, long v) { KVR_FORWARD(ASN1_INTEGER_set, a, v); }
// The macro expands to a return statement, so whatever a forwarder must do itself, such as this
// null check, has to stand before it.
void ASN1_TIME_free(ASN1_TIME* a) { if (a) KVR_FORWARD(ASN1_TIME_free, a); }
// Several BIO calls, such as BIO_pending and BIO_get_mem_data, are macros over BIO_ctrl, so they
// need no forwarder of their own.
long BIO_ctrl(BIO* bp, int cmd, long larg, void* parg) { KVR_FORWARD(BIO_ctrl, bp, cmd, larg, parg); }
size_t BIO_ctrl_pending(BIO* b) { KVR_FORWARD(BIO_ctrl_pending, b); }
// A null argument gives 0, the same result as the library's own function.
int BIO_free(BIO* a) { if (!a) return 0; KVR_FORWARD(BIO_free, a); }
BIO* BIO_new(const BIO_METHOD* type) { KVR_FORWARD(BIO_new, type); }
int BIO_new_bio_pair(BIO** bio1, size_t writebuf1, BIO** bio2, size_t writebuf2) { KVR_FORWARD(BIO_new_bio_pair, bio1, writebuf1, bio2, writebuf2); }
// The BIO reads buf in place without copying it, so buf must outlive the BIO. A len of -1 makes
// the library measure a zero-terminated string.
BIO* BIO_new_mem_buf(const void* buf, int len) { KVR_FORWARD(BIO_new_mem_buf, buf, len); }
int BIO_read(BIO* b, void* data, int dlen) { KVR_FORWARD(BIO_read, b, data, dlen); }
// Without arguments the variable part of the macro is empty and the call ends in plain
// parentheses.
const BIO_METHOD* BIO_s_mem() { KVR_FORWARD(BIO_s_mem); }
int BIO_write(BIO* b, const void* data, int dlen) { KVR_FORWARD(BIO_write, b, data, dlen); }
// SSL_get_ex_new_index and SSL_CTX_get_ex_new_index are macros that arrive here with different
// class indexes.
int CRYPTO_get_ex_new_index(int class_index, long argl, void* argp, CRYPTO_EX_new* new_func, CRYPTO_EX_dup* dup_func, CRYPTO_EX_free* free_func) { KVR_FORWARD(CRYPTO_get_ex_new_index, class_index, argl, argp, new_func, dup_func, free_func); }
// OPENSSL_memdup arrives here. The copy comes from OpenSSL's allocator and has to be released by
// it, not by delete.
void* CRYPTO_memdup(const void* str, size_t siz, const char* file, int line) { KVR_FORWARD(CRYPTO_memdup, str, siz, file, line); }
// Moves *in past the bytes it has read, so a caller who still needs the start must pass a copy of
// the pointer.
OCSP_RESPONSE* d2i_OCSP_RESPONSE(OCSP_RESPONSE** a, const unsigned char** in, long len) { KVR_FORWARD(d2i_OCSP_RESPONSE, a, in, len); }
X509* d2i_X509_bio(BIO* bp, X509** x509) { KVR_FORWARD(d2i_X509_bio, bp, x509); }
void ERR_clear_error() { KVR_FORWARD(ERR_clear_error); }
unsigned long ERR_get_error() { KVR_FORWARD(ERR_get_error); }
const char* ERR_lib_error_string(unsigned long e) { KVR_FORWARD(ERR_lib_error_string, e); }
// Can return null when the library has no text for the code.
const char* ERR_reason_error_string(unsigned long e) { KVR_FORWARD(ERR_reason_error_string, e); }
const EVP_CIPHER* EVP_aes_256_cbc() { KVR_FORWARD(EVP_aes_256_cbc); }
void EVP_CIPHER_CTX_free(EVP_CIPHER_CTX* c) { if (c) KVR_FORWARD(EVP_CIPHER_CTX_free, c); }
EVP_CIPHER_CTX* EVP_CIPHER_CTX_new() { KVR_FORWARD(EVP_CIPHER_CTX_new); }
int EVP_CipherFinal_ex(EVP_CIPHER_CTX* ctx, unsigned char* outm, int* outl) { KVR_FORWARD(EVP_CipherFinal_ex, ctx, outm, outl); }
int EVP_CipherInit_ex2(EVP_CIPHER_CTX* ctx, const EVP_CIPHER* cipher, const unsigned char* key, const unsigned char* iv, int enc, const OSSL_PARAM params[]) { KVR_FORWARD(EVP_CipherInit_ex2, ctx, cipher, key, iv, enc, params); }
int EVP_CipherUpdate(EVP_CIPHER_CTX* ctx, unsigned char* out, int* outl, const unsigned char* in, int inl) { KVR_FORWARD(EVP_CipherUpdate, ctx, out, outl, in, inl); }
int EVP_DecodeBlock(unsigned char* t, const unsigned char* f, int n) { KVR_FORWARD(EVP_DecodeBlock, t, f, n); }
int EVP_Digest(const void* data, size_t count, unsigned char* md, unsigned int* size, const EVP_MD* type, ENGINE* impl) { KVR_FORWARD(EVP_Digest, data, count, md, size, type, impl); }
int EVP_DigestFinal_ex(EVP_MD_CTX* ctx, unsigned char* md, unsigned int* s) { KVR_FORWARD(EVP_DigestFinal_ex, ctx, md, s); }
int EVP_DigestInit_ex2(EVP_MD_CTX* ctx, const EVP_MD* type, const OSSL_PARAM params[]) { KVR_FORWARD(EVP_DigestInit_ex2, ctx, type, params); }
int EVP_DigestUpdate(EVP_MD_CTX* ctx, const void* d, size_t cnt) { KVR_FORWARD(EVP_DigestUpdate, ctx, d, cnt); }
int EVP_EncodeBlock(unsigned char* t, const unsigned char* f, int n) { KVR_FORWARD(EVP_EncodeBlock, t, f, n); }
const EVP_MD* EVP_md5() { KVR_FORWARD(EVP_md5); }
void EVP_MD_CTX_free(EVP_MD_CTX* ctx) { if (ctx) KVR_FORWARD(EVP_MD_CTX_free, ctx); }
EVP_MD_CTX* EVP_MD_CTX_new() { KVR_FORWARD(EVP_MD_CTX_new); }
void EVP_PKEY_CTX_free(EVP_PKEY_CTX* ctx) { if (ctx) KVR_FORWARD(EVP_PKEY_CTX_free, ctx); }
// Key generation needs an order: create the context, call EVP_PKEY_keygen_init, set the group
// name, then call EVP_PKEY_generate. A group name set before the init call is refused.
EVP_PKEY_CTX* EVP_PKEY_CTX_new_from_name(OSSL_LIB_CTX* libctx, const char* name, const char* propquery) { KVR_FORWARD(EVP_PKEY_CTX_new_from_name, libctx, name, propquery); }
int EVP_PKEY_CTX_set_group_name(EVP_PKEY_CTX* ctx, const char* name) { KVR_FORWARD(EVP_PKEY_CTX_set_group_name, ctx, name); }
void EVP_PKEY_free(EVP_PKEY* pkey) { if (pkey) KVR_FORWARD(EVP_PKEY_free, pkey); }
int EVP_PKEY_generate(EVP_PKEY_CTX* ctx, EVP_PKEY** ppkey) { KVR_FORWARD(EVP_PKEY_generate, ctx, ppkey); }
int EVP_PKEY_keygen_init(EVP_PKEY_CTX* ctx) { KVR_FORWARD(EVP_PKEY_keygen_init, ctx); }
const EVP_MD* EVP_sha1() { KVR_FORWARD(EVP_sha1); }
const EVP_MD* EVP_sha256() { KVR_FORWARD(EVP_sha256); }
int i2d_OCSP_RESPONSE(const OCSP_RESPONSE* a, unsigned char** out) { KVR_FORWARD(i2d_OCSP_RESPONSE, a, out); }
OCSP_SINGLERESP* OCSP_basic_add1_status(OCSP_BASICRESP* rsp, OCSP_CERTID* cid, int status, int reason, ASN1_TIME* revtime, ASN1_TIME* thisupd, ASN1_TIME* nextupd) { KVR_FORWARD(OCSP_basic_add1_status, rsp, cid, status, reason, revtime, thisupd, nextupd); }
int OCSP_basic_sign(OCSP_BASICRESP* brsp, X509* signer, EVP_PKEY* key, const EVP_MD* dgst, STACK_OF(X509)* certs, unsigned long flags) { KVR_FORWARD(OCSP_basic_sign, brsp, signer, key, dgst, certs, flags); }
void OCSP_BASICRESP_free(OCSP_BASICRESP* a) { if (a) KVR_FORWARD(OCSP_BASICRESP_free, a); }
OCSP_BASICRESP* OCSP_BASICRESP_new() { KVR_FORWARD(OCSP_BASICRESP_new); }
OCSP_CERTID* OCSP_cert_to_id(const EVP_MD* dgst, const X509* subject, const X509* issuer) { KVR_FORWARD(OCSP_cert_to_id, dgst, subject, issuer); }
void OCSP_CERTID_free(OCSP_CERTID* a) { if (a) KVR_FORWARD(OCSP_CERTID_free, a); }
int OCSP_resp_count(OCSP_BASICRESP* bs) { KVR_FORWARD(OCSP_resp_count, bs); }
// The entry still belongs to bs and must not be freed by itself.
OCSP_SINGLERESP* OCSP_resp_get0(OCSP_BASICRESP* bs, int idx) { KVR_FORWARD(OCSP_resp_get0, bs, idx); }
OCSP_RESPONSE* OCSP_response_create(int status, OCSP_BASICRESP* bs) { KVR_FORWARD(OCSP_response_create, status, bs); }
void OCSP_RESPONSE_free(OCSP_RESPONSE* a) { if (a) KVR_FORWARD(OCSP_RESPONSE_free, a); }
// Unlike the get0 calls, this hands the caller a reference that must go back through
// OCSP_BASICRESP_free.
OCSP_BASICRESP* OCSP_response_get1_basic(OCSP_RESPONSE* resp) { KVR_FORWARD(OCSP_response_get1_basic, resp); }
int OCSP_single_get0_status(OCSP_SINGLERESP* single, int* reason, ASN1_GENERALIZEDTIME** revtime, ASN1_GENERALIZEDTIME** thisupd, ASN1_GENERALIZEDTIME** nextupd) { KVR_FORWARD(OCSP_single_get0_status, single, reason, revtime, thisupd, nextupd); }
// The typed stack calls, such as sk_X509_num and sk_X509_value, end in this function and the next.
int OPENSSL_sk_num(const OPENSSL_STACK* p1) { KVR_FORWARD(OPENSSL_sk_num, p1); }
void* OPENSSL_sk_value(const OPENSSL_STACK* p1, int p2) { KVR_FORWARD(OPENSSL_sk_value, p1, p2); }
EVP_PKEY* PEM_read_bio_PrivateKey(BIO* out, EVP_PKEY** x, pem_password_cb* cb, void* u) { KVR_FORWARD(PEM_read_bio_PrivateKey, out, x, cb, u); }
X509* PEM_read_bio_X509(BIO* out, X509** x, pem_password_cb* cb, void* u) { KVR_FORWARD(PEM_read_bio_X509, out, x, cb, u); }
int PEM_write_bio_PrivateKey(BIO* out, const EVP_PKEY* x, const EVP_CIPHER* enc, const unsigned char* kstr, int klen, pem_password_cb* cb, void* u) { KVR_FORWARD(PEM_write_bio_PrivateKey, out, x, enc, kstr, klen, cb, u); }
int PEM_write_bio_X509(BIO* out, const X509* x) { KVR_FORWARD(PEM_write_bio_X509, out, x); }
int PKCS5_PBKDF2_HMAC_SHA1(const char* pass, int passlen, const unsigned char* salt, int saltlen, int iter, int keylen, unsigned char* out) { KVR_FORWARD(PKCS5_PBKDF2_HMAC_SHA1, pass, passlen, salt, saltlen, iter, keylen, out); }
int RAND_bytes_ex(OSSL_LIB_CTX* ctx, unsigned char* buf, size_t num, unsigned int strength) { KVR_FORWARD(RAND_bytes_ex, ctx, buf, num, strength); }
int SSL_accept(SSL* ssl) { KVR_FORWARD(SSL_accept, ssl); }
int SSL_connect(SSL* ssl) { KVR_FORWARD(SSL_connect, ssl); }
// SSL_set_tlsext_host_name and other settings are macros over SSL_ctrl, told apart by cmd.
long SSL_ctrl(SSL* ssl, int cmd, long larg, void* parg) { KVR_FORWARD(SSL_ctrl, ssl, cmd, larg, parg); }
int SSL_CTX_add_client_CA(SSL_CTX* ctx, X509* x) { KVR_FORWARD(SSL_CTX_add_client_CA, ctx, x); }
// Macros cast their callback to this general type and p2 says which kind it is, so the compiler
// cannot check its real signature here.
long SSL_CTX_callback_ctrl(SSL_CTX* p1, int p2, void (*p3)()) { KVR_FORWARD(SSL_CTX_callback_ctrl, p1, p2, p3); }
long SSL_CTX_ctrl(SSL_CTX* ctx, int cmd, long larg, void* parg) { KVR_FORWARD(SSL_CTX_ctrl, ctx, cmd, larg, parg); }
void SSL_CTX_free(SSL_CTX* p1) { if (p1) KVR_FORWARD(SSL_CTX_free, p1); }
X509_VERIFY_PARAM* SSL_CTX_get0_param(SSL_CTX* ctx) { KVR_FORWARD(SSL_CTX_get0_param, ctx); }
// The store stays the context's own, so the caller must not free it.
X509_STORE* SSL_CTX_get_cert_store(const SSL_CTX* p1) { KVR_FORWARD(SSL_CTX_get_cert_store, p1); }
void* SSL_CTX_get_default_passwd_cb_userdata(SSL_CTX* ctx) { KVR_FORWARD(SSL_CTX_get_default_passwd_cb_userdata, ctx); }
void* SSL_CTX_get_ex_data(const SSL_CTX* ssl, int idx) { KVR_FORWARD(SSL_CTX_get_ex_data, ssl, idx); }
SSL_CTX* SSL_CTX_new(const SSL_METHOD* meth) { KVR_FORWARD(SSL_CTX_new, meth); }
void SSL_CTX_set_cert_cb(SSL_CTX* c, int (*cb)(SSL*, void*), void* arg) { KVR_FORWARD(SSL_CTX_set_cert_cb, c, cb, arg); }
// The callback takes the place of the built-in chain check; it can run that check itself with
// X509_verify_cert.
void SSL_CTX_set_cert_verify_callback(SSL_CTX* ctx, int (*cb)(X509_STORE_CTX*, void*), void* arg) { KVR_FORWARD(SSL_CTX_set_cert_verify_callback, ctx, cb, arg); }
void SSL_CTX_set_default_passwd_cb_userdata(SSL_CTX* ctx, void* u) { KVR_FORWARD(SSL_CTX_set_default_passwd_cb_userdata, ctx, u); }
int SSL_CTX_set_ex_data(SSL_CTX* ssl, int idx, void* data) { KVR_FORWARD(SSL_CTX_set_ex_data, ssl, idx, data); }
int SSL_CTX_set_num_tickets(SSL_CTX* ctx, size_t num_tickets) { KVR_FORWARD(SSL_CTX_set_num_tickets, ctx, num_tickets); }
// Adds the bits in op to those already set and clears none.
uint64_t SSL_CTX_set_options(SSL_CTX* ctx, uint64_t op) { KVR_FORWARD(SSL_CTX_set_options, ctx, op); }
void SSL_CTX_set_security_level(SSL_CTX* ctx, int level) { KVR_FORWARD(SSL_CTX_set_security_level, ctx, level); }
void SSL_CTX_set_verify(SSL_CTX* ctx, int mode, SSL_verify_cb callback) { KVR_FORWARD(SSL_CTX_set_verify, ctx, mode, callback); }
int SSL_CTX_use_cert_and_key(SSL_CTX* ctx, X509* x509, EVP_PKEY* privatekey, STACK_OF(X509)* chain, int override) { KVR_FORWARD(SSL_CTX_use_cert_and_key, ctx, x509, privatekey, chain, override); }
void SSL_free(SSL* ssl) { if (ssl) KVR_FORWARD(SSL_free, ssl); }
// No reference is added: the caller must not free the certificate, and needs X509_up_ref to keep
// it beyond the connection.
X509* SSL_get0_peer_certificate(const SSL* s) { KVR_FORWARD(SSL_get0_peer_certificate, s); }
STACK_OF(X509_NAME)* SSL_get_client_CA_list(const SSL* s) { KVR_FORWARD(SSL_get_client_CA_list, s); }
// Looks at the thread's error queue besides ret_code, so it belongs on the same thread straight
// after the failed operation, with the queue emptied before that operation.
int SSL_get_error(const SSL* s, int ret_code) { KVR_FORWARD(SSL_get_error, s, ret_code); }
void* SSL_get_ex_data(const SSL* ssl, int idx) { KVR_FORWARD(SSL_get_ex_data, ssl, idx); }
int SSL_get_shutdown(const SSL* ssl) { KVR_FORWARD(SSL_get_shutdown, ssl); }
SSL* SSL_new(SSL_CTX* ctx) { KVR_FORWARD(SSL_new, ctx); }
int SSL_pending(const SSL* s) { KVR_FORWARD(SSL_pending, s); }
int SSL_read(SSL* ssl, void* buf, int num) { KVR_FORWARD(SSL_read, ssl, buf, num); }
// The connection takes over both BIOs, and SSL_free releases them.
void SSL_set_bio(SSL* s, BIO* rbio, BIO* wbio) { KVR_FORWARD(SSL_set_bio, s, rbio, wbio); }
int SSL_set_ex_data(SSL* ssl, int idx, void* data) { KVR_FORWARD(SSL_set_ex_data, ssl, idx, data); }
int SSL_set_fd(SSL* s, int fd) { KVR_FORWARD(SSL_set_fd, s, fd); }
int SSL_use_cert_and_key(SSL* ssl, X509* x509, EVP_PKEY* privatekey, STACK_OF(X509)* chain, int override) { KVR_FORWARD(SSL_use_cert_and_key, ssl, x509, privatekey, chain, override); }
int SSL_write(SSL* ssl, const void* buf, int num) { KVR_FORWARD(SSL_write, ssl, buf, num); }
const SSL_METHOD* TLS_client_method() { KVR_FORWARD(TLS_client_method); }
const SSL_METHOD* TLS_method() { KVR_FORWARD(TLS_method); }
const SSL_METHOD* TLS_server_method() { KVR_FORWARD(TLS_server_method); }
int X509_add_ext(X509* x, X509_EXTENSION* ex, int loc) { KVR_FORWARD(X509_add_ext, x, ex, loc); }
// 1 means a match, 0 none and a negative value an error, so a test for anything but zero would
// take an error for a match.
int X509_check_host(X509* x, const char* chk, size_t chklen, unsigned int flags, char** peername) { KVR_FORWARD(X509_check_host, x, chk, chklen, flags, peername); }
int X509_check_ip_asc(X509* x, const char* ipasc, unsigned int flags) { KVR_FORWARD(X509_check_ip_asc, x, ipasc, flags); }
int X509_cmp(const X509* a, const X509* b) { KVR_FORWARD(X509_cmp, a, b); }
void X509_EXTENSION_free(X509_EXTENSION* a) { if (a) KVR_FORWARD(X509_EXTENSION_free, a); }
void X509_free(X509* a) { if (a) KVR_FORWARD(X509_free, a); }
X509_NAME* X509_get_issuer_name(const X509* a) { KVR_FORWARD(X509_get_issuer_name, a); }
ASN1_INTEGER* X509_get_serialNumber(X509* x) { KVR_FORWARD(X509_get_serialNumber, x); }
X509_NAME* X509_get_subject_name(const X509* a) { KVR_FORWARD(X509_get_subject_name, a); }
// Gives a writable pointer to the field inside the certificate, which X509_gmtime_adj can then
// fill.
ASN1_TIME* X509_getm_notAfter(const X509* x) { KVR_FORWARD(X509_getm_notAfter, x); }
ASN1_TIME* X509_getm_notBefore(const X509* x) { KVR_FORWARD(X509_getm_notBefore, x); }
// adj counts seconds from now: 86400 sets the time one day ahead.
ASN1_TIME* X509_gmtime_adj(ASN1_TIME* s, long adj) { KVR_FORWARD(X509_gmtime_adj, s, adj); }
int X509_NAME_add_entry_by_txt(X509_NAME* name, const char* field, int type, const unsigned char* bytes, int len, int loc, int set) { KVR_FORWARD(X509_NAME_add_entry_by_txt, name, field, type, bytes, len, loc, set); }
int X509_NAME_print_ex(BIO* out, const X509_NAME* nm, int indent, unsigned long flags) { KVR_FORWARD(X509_NAME_print_ex, out, nm, indent, flags); }
X509* X509_new() { KVR_FORWARD(X509_new); }
int X509_set_issuer_name(X509* x, const X509_NAME* name) { KVR_FORWARD(X509_set_issuer_name, x, name); }
int X509_set_pubkey(X509* x, EVP_PKEY* pkey) { KVR_FORWARD(X509_set_pubkey, x, pkey); }
// Versions count from zero, so 2 stands for X.509 v3.
int X509_set_version(X509* x, long version) { KVR_FORWARD(X509_set_version, x, version); }
// Comes last when a certificate is built, since the signature covers the fields as they stand.
int X509_sign(X509* x, EVP_PKEY* pkey, const EVP_MD* md) { KVR_FORWARD(X509_sign, x, pkey, md); }
// The store takes a reference of its own, so the caller still frees x.
int X509_STORE_add_cert(X509_STORE* ctx, X509* x) { KVR_FORWARD(X509_STORE_add_cert, ctx, x); }
X509* X509_STORE_CTX_get0_cert(const X509_STORE_CTX* ctx) { KVR_FORWARD(X509_STORE_CTX_get0_cert, ctx); }
STACK_OF(X509)* X509_STORE_CTX_get0_chain(const X509_STORE_CTX* ctx) { KVR_FORWARD(X509_STORE_CTX_get0_chain, ctx); }
int X509_STORE_CTX_get_error(const X509_STORE_CTX* ctx) { KVR_FORWARD(X509_STORE_CTX_get_error, ctx); }
int X509_STORE_CTX_get_error_depth(const X509_STORE_CTX* ctx) { KVR_FORWARD(X509_STORE_CTX_get_error_depth, ctx); }
void* X509_STORE_CTX_get_ex_data(const X509_STORE_CTX* ctx, int idx) { KVR_FORWARD(X509_STORE_CTX_get_ex_data, ctx, idx); }
void X509_STORE_CTX_set_error(X509_STORE_CTX* ctx, int s) { KVR_FORWARD(X509_STORE_CTX_set_error, ctx, s); }
int X509_STORE_CTX_set_ex_data(X509_STORE_CTX* ctx, int idx, void* data) { KVR_FORWARD(X509_STORE_CTX_set_ex_data, ctx, idx, data); }
void X509_STORE_CTX_set_verify_cb(X509_STORE_CTX* ctx, X509_STORE_CTX_verify_cb verify) { KVR_FORWARD(X509_STORE_CTX_set_verify_cb, ctx, verify); }
void X509_STORE_free(X509_STORE* v) { if (v) KVR_FORWARD(X509_STORE_free, v); }
X509_STORE* X509_STORE_new() { KVR_FORWARD(X509_STORE_new); }
int X509_STORE_set_default_paths(X509_STORE* ctx) { KVR_FORWARD(X509_STORE_set_default_paths, ctx); }
int X509_up_ref(X509* x) { KVR_FORWARD(X509_up_ref, x); }
// The reason for a failure is not in the result; X509_STORE_CTX_get_error gives it.
int X509_verify_cert(X509_STORE_CTX* ctx) { KVR_FORWARD(X509_verify_cert, ctx); }
const char* X509_verify_cert_error_string(long n) { KVR_FORWARD(X509_verify_cert_error_string, n); }
int X509_VERIFY_PARAM_set_flags(X509_VERIFY_PARAM* param, unsigned long flags) { KVR_FORWARD(X509_VERIFY_PARAM_set_flags, param, flags); }
// The caller owns the new extension. X509_add_ext copies it, so it still has to go to
// X509_EXTENSION_free after being added.
X509_EXTENSION* X509V3_EXT_conf_nid(LHASH_OF(CONF_VALUE)* conf, X509V3_CTX* ctx, int ext_nid, const char* value) { KVR_FORWARD(X509V3_EXT_conf_nid, conf, ctx, ext_nid, value); }
// clang-format on
}
#pragma GCC visibility pop
