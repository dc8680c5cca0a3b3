/*
 * Registers the book routes for the signed-in account: a paged listing, deletion, and the sync
 * exchange, each wrapped by api_route. Listing and deletion do their work inside one database
 * transaction, while sync hands the parsed request to sync_book, which runs its own transactions.
 */
#include "library_sync.h"
#include "routes.h"

#include "api_error.h"

namespace tw {
namespace {
constexpr const char* book_path = "/api/books/{id}";

// One book's exchange: the body is parsed before any transaction begins, so
// a large body holds no lock while it is read.
json exchange(ApiCall& call) {
  const SignedIn& user = call.signed_in();
  SyncRequest request = parse_sync_request(call.body());
  return sync_book(call.services.db, user.account_id, call.path_part(1), request, call.services.epoch,
                   call.services.config.account_quota);
}

}  // namespace

void add_library_routes(http::Router& router, Services& services) {
  router.get("/api/books", api_route(services, [](ApiCall& call) {
               const SignedIn& user = call.signed_in();
               std::string after = call.query_value("after");
               json page;
               // The page is filled inside the callback and returned once the transaction has
               // finished.
               call.services.db.transact([&](Transaction& tx) { page = list_books(tx, user.account_id, after); });
               return page;
             }));

  router.del(book_path, api_route(services, [](ApiCall& call) {
                  const SignedIn& user = call.signed_in();
                  std::string book_id = call.path_part(1);
                  // The answer is an empty object whether or not the book existed, since
                  // delete_book ends in the same state either way.
                  call.services.db.transact([&](Transaction& tx) { delete_book(tx, user.account_id, book_id); });
                  return json::object();
                }));

  // Only the sync route takes a body limit, max_sync_body, and a head check from signed_in_head.
  router.post(std::string(book_path) + "/sync", api_route(services, exchange), max_sync_body, signed_in_head(services));
}

}  // namespace tw
