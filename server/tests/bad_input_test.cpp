// Hostile bodies: too large, too deep, the wrong types.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "base64url.h"
#include "crypto.h"
#include "service_fixture.h"

namespace tw::test {
namespace {

class BadInputTest : public ServiceTest {};
TW_BOTH_ENGINES(BadInputTest);

// Sends a request by hand and returns the status line's code, so that a body
// the service refuses before reading cannot break the client half way.
int raw_status(int port, const std::string& request) {
  // Opens one plain loopback socket per call; a failed connect gives -1.
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return -1;
  // MSG_NOSIGNAL keeps a connection the service has closed from raising SIGPIPE in the test
  // process.
  send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  char buffer[64] = {};
  // One recv of at most 63 bytes is enough to take the status line.
  ssize_t got = recv(fd, buffer, sizeof buffer - 1, 0);
  close(fd);
  // "HTTP/1.1 413 ..." puts the code at offset 9; more than 12 bytes ensures all three digits
  // arrived.
  return got > 12 ? std::atoi(buffer + 9) : -1;
}

// nested(3) is [[[]]]: depth brackets open, then as many close.
std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST_P(BadInputTest, OversizedBodiesAre413) {
  SoftAuthenticator passkey;
  Device writer = signed_in_device(passkey);
  // A fresh random book id, so no earlier state of the book is involved.
  std::string book = "/api/books/" + random_uuid() + "/sync";
  // Only headers are sent, so a 413 shows that the announced length alone was refused.
  auto announced = [&](const std::string& path, std::size_t length) {
    return raw_status(service_->port(), "POST " + path + " HTTP/1.1\r\nHost: x\r\nCookie: tw_session=" + writer.cookie +
                                            "\r\nContent-Type: application/json\r\nContent-Length: " +
                                            std::to_string(length) + "\r\n\r\n");
  };
  EXPECT_EQ(announced("/api/auth/recover", 70 * 1024), 413);
  // 11 << 20 is 11 MiB, against the book whose 4 MiB body passes further down.
  EXPECT_EQ(announced(book, 11 << 20), 413);
  // A length of 2^62, near the top of the 64-bit range, must be refused like the others.
  EXPECT_EQ(announced(book, std::size_t{1} << 62), 413);
  // Without a length up front the body is measured once read.
  std::string chunk(32 * 1024, ' ');
  std::string chunked = "POST /api/auth/recover HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n";
  // Hex 8000 is 32768, the chunk's size; three chunks make 96 KiB, over the 70 KiB already refused
  // on the same route.
  for (int i = 0; i < 3; ++i) chunked += "8000\r\n" + chunk + "\r\n";
  EXPECT_EQ(raw_status(service_->port(), chunked + "0\r\n\r\n"), 413);

  // A well-formed one-chapter exchange whose body is enlarged next.
  json big = {{"cursor", 0}, {"items", {{{"id", "c1"}, {"kind", "chapter"}, {"title", ""}, {"body", ""}, {"baseSeq", 0}}}}};
  // A whole book of a few MiB is an ordinary exchange.
  big["items"][0]["body"] = std::string(4 << 20, 'x');
  // Together with the checks above, this places the sync limit between 4 MiB and 11 MiB.
  EXPECT_EQ(writer.post(book, big).status, 200);
}

TEST_P(BadInputTest, MalformedBodiesAre400) {
  SoftAuthenticator passkey;
  Device writer = signed_in_device(passkey);
  const std::string sync = "/api/books/" + random_uuid() + "/sync";
  auto item = [](const char* key, json value) {
    // A valid item; each case then overrides one field, so only that field can cause the 400.
    json i = {{"id", "c1"}, {"kind", "chapter"}, {"title", ""}, {"body", ""}, {"baseSeq", 0}};
    i[key] = std::move(value);
    return json{{"cursor", 0}, {"items", {i}}}.dump();
  };
  struct Case {
    const char* what;
    std::string path;
    std::string body;
  };
  // Each body should be refused for its named reason alone.
  const Case cases[] = {
      {"not JSON", sync, "{\"cursor\":"},
      {"not an object", sync, "[1,2]"},
      {"deeply nested", sync, "{\"cursor\":0,\"items\":[],\"x\":" + nested(5000) + "}"},
      {"nested past the limit", "/api/auth/recover", "{\"code\":" + nested(20) + "}"},
      {"cursor as text", sync, R"({"cursor":"1","items":[]})"},
      {"negative cursor", sync, R"({"cursor":-1,"items":[]})"},
      {"fractional cursor", sync, R"({"cursor":1.5,"items":[]})"},
      {"no items", sync, R"({"cursor":0})"},
      {"items not a list", sync, R"({"cursor":0,"items":{}})"},
      {"item id a number", sync, item("id", 7)},
      {"item id with a slash", sync, item("id", "../x")},
      {"unknown kind", sync, item("kind", "poem")},
      {"body a number", sync, item("body", 1)},
      {"negative baseSeq", sync, item("baseSeq", -1)},
      {"deleted as text", sync, item("deleted", "yes")},
      {"meta title a number", sync, R"({"cursor":0,"meta":{"title":5,"author":""},"items":[]})"},
      {"contact lines a list", sync, R"({"cursor":0,"meta":{"title":"","author":"","contact":["a"]},"items":[]})"},
      {"contact lines too long", sync, R"({"cursor":0,"meta":{"title":"","author":"","contact":")" + std::string(2049, 'x') + R"("},"items":[]})"},
      {"order of numbers", sync, R"({"cursor":0,"order":[1],"items":[]})"},
      {"the same item twice", sync, R"({"cursor":0,"items":[)" + json(json::parse(item("id", "c1"))["items"][0]).dump() + "," +
                                        json(json::parse(item("id", "c1"))["items"][0]).dump() + "]}"},
      {"recovery code a list", "/api/auth/recover", R"({"code":["A"]})"},
      {"passkey response text", "/api/auth/login/verify", R"({"response":"x"})"},
      {"passkey response garbage", "/api/auth/login/verify", R"({"response":{"response":{"clientDataJSON":"!!"}}})"},
      {"Google credential a number", "/api/auth/google", R"({"credential":1})"},
      {"client data nested deeply", "/api/auth/login/verify",
       R"({"response":{"rawId":"AA","response":{"clientDataJSON":")" + base64url_encode(nested(20000)) + R"("}}})"},
  };
  // The case's name is printed with any failure.
  for (const Case& c : cases) EXPECT_EQ(writer.post_raw(c.path, c.body).status, 400) << c.what;
  // None of the bodies took the service down.
  EXPECT_EQ(writer.get("/api/me").status, 200) << "the service is still up";
}

// Flat bodies of many tiny values parse in one linear pass; past the value
// cap they are refused rather than built.
TEST_P(BadInputTest, ManyTinyValuesParseLinearlyAndPastTheCapAre400) {
  SoftAuthenticator passkey;
  Device writer = signed_in_device(passkey);
  const std::string sync = "/api/books/" + random_uuid() + "/sync";
  auto objects = [](std::size_t n) {
    std::string list = "[";
    // objects(2) is [{},{}].
    for (std::size_t i = 0; i < n; ++i) list += i ? ",{}" : "{}";
    return list + "]";
  };
  // 160,000 empty objects fit; 3,000,000 go past the value cap.
  EXPECT_EQ(writer.post_raw(sync, R"({"cursor":0,"items":[],"x":)" + objects(160'000) + "}").status, 200);
  EXPECT_EQ(writer.post_raw(sync, R"({"cursor":0,"items":[],"x":)" + objects(3'000'000) + "}").status, 400);

  json many = {{"cursor", 0}, {"items", json::array()}};
  // 10,001 items with distinct ids, each valid on its own, so only their number is refused.
  for (int i = 0; i < 10'001; ++i)
    many["items"].push_back({{"id", "c" + std::to_string(i)}, {"kind", "chapter"}, {"title", ""}, {"body", ""}, {"baseSeq", 0}});
  EXPECT_EQ(writer.post(sync, many).status, 400) << "more items than one exchange may carry";
  // An empty exchange afterwards still returns no items, so the refused bodies stored nothing.
  EXPECT_EQ(writer.post(sync, {{"cursor", 0}, {"items", json::array()}}).body["items"], json::array());
}

// PostgreSQL cannot hold U+0000 in text; neither engine acknowledges it.
TEST_P(BadInputTest, TextWithANulIsRefusedBeforeItIsAcknowledged) {
  SoftAuthenticator passkey;
  Device writer = signed_in_device(passkey);
  const std::string book = random_uuid();
  const std::string sync = "/api/books/" + book + "/sync";
  auto chapter = [](const std::string& title, const std::string& body) {
    return json{{"cursor", 0},
                {"items", {{{"id", "c1"}, {"kind", "chapter"}, {"title", title}, {"body", body}, {"baseSeq", 0}}}}};
  };
  // The explicit length 9 keeps the NUL; the literal passed alone would end at it.
  EXPECT_EQ(writer.post(sync, chapter("", std::string("one.\0 two", 9))).status, 400) << "in a body";
  EXPECT_EQ(writer.post(sync, chapter(std::string("a\0b", 3), "text")).status, 400) << "in a title";
  EXPECT_EQ(writer.post_raw(sync, R"({"cursor":0,"meta":{"title":"a\u0000","author":""},"items":[]})").status, 400)
      << "in the details";
  // The name of a new registration is refused in the same way.
  EXPECT_EQ(writer.post_raw("/api/auth/register/options", R"({"name":"Ada\u0000"})").status, 400) << "in a name";
  Reply whole = writer.post(sync, {{"cursor", 0}, {"items", json::array()}});
  EXPECT_EQ(whole.body["items"], json::array()) << "nothing was stored";
  // The same chapter without a NUL is accepted, so the NUL alone caused the refusals above.
  EXPECT_EQ(writer.post(sync, chapter("", "one. two")).status, 200);
}

}  // namespace
}  // namespace tw::test
