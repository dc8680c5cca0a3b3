/*
 * Registers /api/me, which reports the signed-in account and whether a Google link exists, and
 * /api/auth/logout, which ends the presented session. A caller with no valid session whose secret
 * was noted as ended elsewhere gets the reason under "ended".
 */
#include "routes.h"

namespace tw {
namespace {

// Nobody is signed in; a device whose session another one ended learns why.
json signed_out_answer(ApiCall& call) {
  json answer{{"user", nullptr}};
  std::string secret = presented_secret(call.request, call.services.config);
  std::optional<std::string> reason;
  // The database is consulted only when some secret was presented.
  if (!secret.empty()) call.services.db.transact([&](Transaction& tx) { reason = ended_session_reason(tx, secret); });
  if (reason) answer["ended"] = *reason;
  return answer;
}

}  // namespace

void add_session_routes(http::Router& router, Services& services) {
  router.get("/api/me", api_route(services, [](ApiCall& call) {
               const auto& session = call.session();
               if (!session) return signed_out_answer(call);
               bool google = false;
               call.services.db.transact([&](Transaction& tx) {
                 // Only the existence of a link row matters, not its contents.
                 google = tx.query_one("SELECT 1 FROM google_links WHERE account_id = $1", {session->account_id})
                              .has_value();
               });
               return json{{"user", {{"id", session->account_id}, {"name", session->name}}}, {"google", google}};
             }));

  // Ends the presented session only: the writer's other devices stay signed in.
  router.post("/api/auth/logout", api_route(services, [](ApiCall& call) {
                if (const auto& session = call.session())
                  call.services.db.transact([&](Transaction& tx) { end_session(tx, session->token_hash); });
                // Only a caller that came by cookie has the cookie cleared; a bearer token is not
                // a cookie.
                if (!call.by_bearer()) call.clear_session_cookie();
                // Succeeds whether or not a session was found, so repeating a logout gives the
                // same answer.
                return json::object();
              }));
}

}  // namespace tw
