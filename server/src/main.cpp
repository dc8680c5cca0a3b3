// tomewright-account: the self-hostable account service.
#include <cstdio>
#include <exception>

#include "account_service.h"
#include "migrations.h"
#include "restore.h"
#include "service_config.h"

int main(int argc, char** argv) {
  try {
    tw::ServiceConfig config = tw::parse_arguments(argc, argv);
    tw::complete_config(config);
    // In this mode the process only brings the schema up to date, so the renumbering runs on the
    // newest tables, reports how many accounts it renumbered, and exits without serving.
    if (config.after_restore) {
      auto db = tw::open_database(config.database, 1);
      tw::migrate(*db);
      std::printf("Renumbered the changes of %lld accounts; start the service as usual.\n",
                  static_cast<long long>(tw::renumber_after_restore(*db)));
      return 0;
    }
    tw::AccountService service(config);
    int port = service.bind();
    // The config is taken back from the service after bind, so the line below prints the service's
    // own values beside the port bind returned.
    config = service.config();
    service.stop_on_signals();
    // The database's scheme only: a PostgreSQL URI may hold a password.
    std::printf("Tomewright account service listening on %s:%d, open %s (database: %s)\n", config.listen_host.c_str(),
                port, config.origin.c_str(), config.database.substr(0, config.database.find(':')).c_str());
    std::fflush(stdout);
    service.serve();
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tomewright-account: %s\n", e.what());
    return 1;
  }
}
