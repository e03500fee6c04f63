-- wrk script: every request adds 1 CN to an account, each thread going round the tickets given
-- after "--" (comma-separated, one logged-in account per simulated player) from its own start.
local tickets = {}
local nextTicket = 1
local body = '{"code":"CN","amount":1}'
local threads = 0

function setup(thread)
  threads = threads + 1
  thread:set("id", threads)
end

function init(args)
  for t in string.gmatch(args[1] or "", "[^,]+") do
    tickets[#tickets + 1] = t
  end
  if #tickets == 0 then
    error("add-currency.lua: no tickets given after --")
  end
  nextTicket = (id * 7) % #tickets + 1
end

function request()
  local ticket = tickets[nextTicket]
  nextTicket = nextTicket % #tickets + 1
  return wrk.format("POST", "/currency/add",
    {["Content-Type"] = "application/json", ["X-Session-Ticket"] = ticket}, body)
end

function done(summary, latency, requests)
  local e = summary.errors
  io.write(string.format("replies %d, not 200: %d, socket errors: %d\n", summary.requests, e.status,
    e.connect + e.read + e.write + e.timeout))
end
