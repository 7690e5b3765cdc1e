// DuckDB's read_csv of the generated file with typed columns and one thread: every value
// read and converted to its column's type (integers, decimals, a date, a time stamp written
// day first, texts), and every column used, so that none is skipped. One query per process:
// bench/run_all.sh times the whole process, as it times the other tools.
//
//   node duckdb_typed.mjs FILE
import { DuckDBInstance } from '@duckdb/node-api';

const [file] = process.argv.slice(2);
const t0 = process.hrtime.bigint();
const instance = await DuckDBInstance.create(':memory:', { threads: '1' });
const conn = await instance.connect();
const quoted = file.replaceAll("'", "''");
const columns = "{'id': 'INTEGER', 'amount': 'DECIMAL(12,2)', 'qty': 'INTEGER', " +
  "'rate': 'DECIMAL(12,6)', 'order_date': 'DATE', 'ship_time': 'TIMESTAMP', " +
  "'name': 'VARCHAR', 'note': 'VARCHAR'}";
const sql = `SELECT count(*) AS n, sum(id), sum(amount), sum(qty), sum(rate), max(order_date), ` +
  `max(ship_time), sum(length(name)), sum(length(note)) FROM read_csv('${quoted}', ` +
  `header=true, delim=',', quote='"', escape='"', columns=${columns}, ` +
  `dateformat='%Y-%m-%d', timestampformat='%d/%m/%Y %H:%M:%S')`;
const reader = await conn.runAndReadAll(sql);
const t1 = process.hrtime.bigint();
const row = reader.getRows()[0];
console.log(`duckdb rows=${Number(row[0])} query_s=${(Number(t1 - t0) / 1e9).toFixed(4)}`);
