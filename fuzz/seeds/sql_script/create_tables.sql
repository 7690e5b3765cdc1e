-- The tables of the example sessions in a SQLite database file (run with:
-- tavrine2 dbtype=Sqlite sqlite_database=examples.db sql=create_tables_sqlite.sql).
-- SQLite has no schema "public": the sessions' DestSchema does not matter there.
drop table if exists orders;
create table orders (
  order_id integer not null primary key,
  order_date date,
  customer varchar(60),
  amount decimal(12,2),
  discount decimal(5,2),
  shipped_at timestamp
);
drop table if exists readings;
create table readings (
  station varchar(10) not null,
  read_at timestamp not null,
  temperature decimal(6,2),
  humidity integer
);
drop table if exists prices;
create table prices (
  sku varchar(20) not null primary key,
  name varchar(60),
  price decimal(10,2),
  valid_from date
);
insert into prices values ('A-100', 'Desk lamp', 19.90, '2024-01-01');
insert into prices values ('C-400', 'Paper tray', 8.50, '2024-01-01');
