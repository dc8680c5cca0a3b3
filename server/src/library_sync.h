#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "database.h"
#include "library_sync_request.h"
#include "request_json.h"

namespace tw {

// One book's exchange, inside the caller's transaction. Throws ApiError 410
// when the account deleted the book.
json sync_book(Transaction& tx, const std::string& account_id, const std::string& book_id, const SyncRequest& request);

// The account's live books as {id, title, author}.
json list_books(Transaction& tx, const std::string& account_id);
// Deletes a book and its text, leaving a marker so that later exchanges get 410.
void delete_book(Transaction& tx, const std::string& account_id, const std::string& book_id);

}  // namespace tw
