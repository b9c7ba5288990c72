#pragma once
// The request side of every on-line command: the choice of server and script, the set-up of
// an HTTP client before each post, the common account fields, the escaping of field values
// and of whole files, the temporary files through which large bodies are posted, and the
// generic post that the server's own commands use.
#include <cstdint>
#include <string>

#include "data/server_ports.h"

namespace data {

// The two servers' base addresses (scheme and host). TALLIBAR_SERVER in the environment
// replaces both, which is how the program is pointed at a local stand-in.
std::string ProductServerBase();
std::string AlternateServerBase();
// The product's web site (download page "/dl.htm", home page).
std::string ProductSiteAddress();
// The partner lesson-sharing site (scheme and host). TALLIBAR_PARTNER_SITE in the environment
// replaces it, which is how the program is pointed at a local stand-in.
std::string PartnerSiteAddress();

extern std::string ServerBase;
extern std::string ServerScriptPath;
extern std::string ServerUrl;

// Sets the three from the server choice FS and shows the base on the main window's labels.
void SelectServer();

void InitHttpClient(IHttpRequest& client);
void ConfigureHttpClient(IHttpRequest& client);

// "VER=1.72&WWWNAME=...&WWWPASSWORD=...&CLASSI=..."
std::string ServerAuthFields();
// Every "=" becomes the byte 5 and every "&" the byte 4.
std::string MaskCredentialChars(const std::string& text);
std::string EscapeFormValue(const std::string& text);
std::string EncodeFormText(const std::string& text);
std::string HexEscapeByte(uint8_t b);
// The file's bytes as form text; empty when it cannot be read (ok, when given, says which).
std::string EncodeFileForPost(const std::string& path, bool* ok = nullptr);

// Writes body as one line ending in CR LF to the next SDATA file and replaces body by its
// path. When the file cannot be written it says "Warning: Could not create [path]", leaves
// body as it was and returns false; the caller must then not post.
bool WriteTempPostFile(std::string& body);
// The number the next temporary request file takes (1..20).
int NextTempPostNumber();
// Starts the SDATA numbering of the run again (tests).
void ResetTempPostNumbering();

// Decodes "%" + two hexadecimal digits over a received buffer; returns the output.
std::string DecodePercentText(const char* buffer, size_t size);

// Posts "FORMMODE=mode&<auth>&ToSend=<text>" behind the status box and shows the reply.
void PostToServer(const std::string& mode, const std::string& text);

// One post as every sender makes it: a configured client, the status box with message, the
// body from memory or (fromFile) through a temporary request file. Returns the reply body,
// empty when the post failed (the client's handlers have told the teacher) or when the
// temporary file could not be written; posted, when given, tells a failed post from an empty
// reply. A reply that is not in the product server's form (a byte that is not text, or none
// of its marks) is told to the teacher as unreadable and counts as a failed post.
std::string PostRequest(const std::string& body, const std::string& statusMessage, bool fromFile,
                        bool* posted = nullptr);
// Whether a reply is in the product server's form: no byte that is not text (IsNotTextByte:
// any other control byte is data a field may hold) and at least one TAB, message or command
// mark; an empty reply is.
bool IsServerReplyText(const std::string& reply);
// The same post to another script than the chosen server's (another teacher's server, the
// e-card script). title, when given, replaces the status box's "Processing Post..." for the post.
std::string PostRequestTo(const std::string& url, const std::string& body, const std::string& statusMessage,
                          bool fromFile, bool* posted = nullptr, const std::string* title = nullptr);

// The address of the browser pages: ServerUrl + "?FORMMODE=" + mode + "&" + auth fields.
std::string ServerPageUrl(const std::string& mode);

}  // namespace data
